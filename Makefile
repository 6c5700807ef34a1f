# The two set-up commands of the README, and a few more. Each installs what is missing first.
JOBS ?= $(shell nproc)
DEMO := build/demo

.PHONY: deps demo run run-dorne run-velkor build test test-asan fuzz bench format format-check \
	web serve-web

deps:
	@./scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# Writes the default data into build/demo and starts the tile editor there.
demo: build
	./build/release/tools/mkdata $(DEMO)

run: demo
	cd $(DEMO) && ../release/kavel/kavel

run-dorne: demo
	cd $(DEMO) && ../release/dorne/dorne

run-velkor: demo
	cd $(DEMO) && ../release/velkor/velkor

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
	cmake --preset web >/dev/null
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
