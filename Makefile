# The two commands a player or a developer needs:
#   make run   installs what is missing, builds the Release game and starts it
#   make test  installs what is missing, builds and runs the whole test suite
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps sanitize bench clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/release/src/app/coreshard

test: build
	ctest --preset release

sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

bench: build
	./build/release/bench/coreshard_bench

clean:
	rm -rf build
