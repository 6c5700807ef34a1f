# The two set-up commands of the README, and a few more. Each installs what is missing first.
JOBS ?= $(shell nproc)
# Where the programs are built and where the demo folder is; both may be given on the command line.
BUILD ?= build/release
DEMO ?= build/demo
BIN = $(abspath $(BUILD))
PREFIX ?= /usr/local
# The builds are make underneath; its "Entering directory" lines say nothing here.
MAKEFLAGS += --no-print-directory
# Each command installs the package sets it needs (scripts/install-deps).
DEPS = ./scripts/install-deps

.PHONY: deps demo demo-reset run run-dorne run-velkor build install test test-asan fuzz bench \
	format format-check web serve-web

deps:
	@$(DEPS)

# The release preset: the programs and tools alone, no tests, probes or benchmarks; a run
# builds only what it starts.
#   $(call release[,TARGET...])
define release
	@$(DEPS) run
	cmake --preset release
	cmake --build --preset release -j $(JOBS) $(if $(1),--target $(1))
endef

# Writes the default data files that are missing from build/demo (what the user saved there
# stays) and starts the program there.
#   $(call run_in_demo,PROGRAM)
define run_in_demo
	$(call release,mkdata $(1))
	$(BIN)/tools/mkdata $(DEMO)
	cd $(DEMO) && $(BIN)/$(1)/$(1)
endef

build:
	$(call release)

# The demo data as make run writes it, after building everything; demo-reset writes it all anew.
demo: build
	$(BIN)/tools/mkdata $(DEMO)

demo-reset: build
	$(BIN)/tools/mkdata --force $(DEMO)

run:
	$(call run_in_demo,kavel)

run-dorne:
	$(call run_in_demo,dorne)

run-velkor:
	$(call run_in_demo,velkor)

# The programs, mkdata, desktop entries and icons under PREFIX (default /usr/local).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The tests include the page, so they need the web set too.
test:
	@$(DEPS) run test web
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

test-asan:
	@$(DEPS) run test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS) -LE 'window|web'

# The suite in a web page (emscripten): build/web holds the page and the programs' modules.
web:
	@$(DEPS) run web
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target mkdata
	cmake --preset web -DTEGEL_MKDATA=$(abspath build/release/tools/mkdata)
	cmake --build --preset web -j $(JOBS)

serve-web: web
	./scripts/serve-web

fuzz:
	@$(DEPS) run test
	./scripts/run-fuzzers

# The benchmarks and the window probe the CPU measurements drive, built as release.
bench:
	@$(DEPS) run test
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS) --target tegel_bench window_probe kavel dorne mkdata
	./scripts/run-bench

format:
	find platform formats kit kavel dorne velkor tools tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

format-check:
	find platform formats kit kavel dorne velkor tools tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror
