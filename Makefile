# The two set-up commands of the README, and a few more. Each installs what is missing first.
JOBS ?= $(shell nproc)
# Where the programs are built and where the demo folder is; both may be given on the command line.
BUILD ?= build/release
DEMO ?= build/demo
BIN = $(abspath $(BUILD))
PREFIX ?= /usr/local

.PHONY: deps demo demo-reset run run-dorne run-velkor build install test test-asan fuzz bench \
	format format-check web serve-web

deps:
	@./scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# Writes the default data files that are missing from build/demo; what the user saved there
# stays. demo-reset writes them all anew.
demo: build
	$(BIN)/tools/mkdata $(DEMO)

demo-reset: build
	$(BIN)/tools/mkdata --force $(DEMO)

run: demo
	cd $(DEMO) && $(BIN)/kavel/kavel

run-dorne: demo
	cd $(DEMO) && $(BIN)/dorne/dorne

run-velkor: demo
	cd $(DEMO) && $(BIN)/velkor/velkor

# The programs, mkdata, desktop entries and icons under PREFIX (default /usr/local).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

test: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS) -LE 'window|web'

# The suite in a web page (emscripten): build/web holds the page and the programs' modules.
web: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target mkdata
	cmake --preset web -DTEGEL_MKDATA=$(abspath build/release/tools/mkdata) >/dev/null
	cmake --build --preset web -j $(JOBS)

serve-web: web
	./scripts/serve-web

fuzz: deps
	./scripts/run-fuzzers

bench: build
	./scripts/run-bench

format:
	find platform formats kit kavel dorne velkor tools tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

format-check:
	find platform formats kit kavel dorne velkor tools tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror
