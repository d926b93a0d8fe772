# The two commands a player or a developer needs:
#   make run   installs what is missing, builds the Release game and starts it
#   make test  installs what is missing, builds and runs the whole test suite
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps sanitize bench clean fuzz crash-test web serve-web test-web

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

# libFuzzer targets (clang with ASan, UBSan and float-cast-overflow), each run
# for FUZZ_TIME seconds from its seeds and the corpus of earlier runs; a
# finding stops it.
FUZZ_TIME ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_ini fuzz_tiled fuzz_replay
	@tools/run-fuzzers build/fuzz/fuzz $(FUZZ_TIME)

# SIGKILLs the game while it saves and checks every next start (KILLS, default 1000).
KILLS ?= 1000
crash-test: build
	@tools/crash-test $(KILLS)

# The game in a browser, with Debian's emscripten: build/web/ holds the page
# (index.html, coreshard.js, .wasm and .data). Its content comes from the
# native build. Emscripten's own libraries are built once into build/web/emcache.
web: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target coreshard_content coreshard_rooms
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# Serves build/web/ on http://127.0.0.1:$(PORT)/ for a person to play.
PORT ?= 8080
serve-web: web
	node web/serve.mjs build/web $(PORT)

# The page in headless Chromium against the native binary (web/test-web.mjs);
# screenshots land in build/web-test/.
test-web: web
	@cmake --build --preset release -j $(JOBS) --target coreshard
	node web/test-web.mjs
