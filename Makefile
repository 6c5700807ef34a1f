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

# The release preset: the programs and tools alone, no tests, probes or benchmarks. A run
# builds only what it starts (TARGETS, set by the run targets for what they depend on).
build:
	@$(DEPS) run
	cmake --preset release
	cmake --build --preset release -j $(JOBS) $(if $(TARGETS),--target $(TARGETS))

# Writes the default data files that are missing from build/demo; what the user saved there
# stays. demo-reset writes them all anew.
demo: build
	$(BIN)/tools/mkdata $(DEMO)

demo-reset: build
	$(BIN)/tools/mkdata --force $(DEMO)

run: TARGETS = mkdata kavel
run: demo
	cd $(DEMO) && $(BIN)/kavel/kavel

run-dorne: TARGETS = mkdata dorne
run-dorne: demo
	cd $(DEMO) && $(BIN)/dorne/dorne

run-velkor: TARGETS = mkdata velkor
run-velkor: demo
	cd $(DEMO) && $(BIN)/velkor/velkor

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
