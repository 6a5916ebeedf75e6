# Front end for the CMake presets. Every target first makes sure the Debian packages are there.
.PHONY: deps play test test-dev test-asan bench build release format clean check-assets \
	deps-web web web-build test-web

PACKAGES := g++ cmake ninja-build pkg-config \
	libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev libglm-dev nlohmann-json3-dev \
	libsqlite3-dev libstb-dev librecast-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev \
	libegl1 libegl-mesa0 libgl1-mesa-dri libgles2 xauth \
	fonts-league-spartan fonts-material-design-icons-iconfont

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		if [ "$$(id -u)" = 0 ]; then \
			echo "Installing: $$missing"; \
			apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing >/dev/null || exit 1; \
		else \
			echo "Missing packages. Run:"; echo "  sudo apt-get install $$missing"; exit 1; \
		fi; \
	fi

build: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build
	./build/dev/catchback $(ARGS)

test-dev: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)
	./build/dev/catchback-assets check assets

test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test: test-dev test-asan

# Every benchmark runs for at least BENCH_MIN_TIME seconds; none sets its own. For figures to
# compare, pin to one core: make bench BENCH_CPU=3
BENCH_MIN_TIME ?= 1
BENCH_CPU ?=
bench: release
	@for b in build/release/bench/bench_*; do echo "== $$b"; \
		$(if $(BENCH_CPU),taskset -c $(BENCH_CPU)) $$b --benchmark_min_time=$(BENCH_MIN_TIME); done

# The browser build (docs/design.md, "The web target"): Debian's Emscripten and Chromium, the C
# libraries built from Debian's source packages into build/web-libs (once), the page in build/web.
WEB_PORT ?= 8000
WEB_ENV := NODE_PATH=/usr/share/nodejs

deps-web:
	./web/deps.sh
	JOBS=$(JOBS) ./web/build-libs.sh

web-build: deps-web
	$(WEB_ENV) cmake --preset web >/dev/null
	$(WEB_ENV) cmake --build --preset web -j $(JOBS)

web: web-build
	PORT=$(WEB_PORT) node web/serve.mjs build/web

# The unit tests under node, then the page in headless Chromium; the page's frame is compared
# with the native program's picture of the same frame, so the native game is built too.
test-web: web-build deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target catchback
	$(WEB_ENV) ctest --preset web -j $(JOBS)
	node --no-experimental-fetch --test web/tests/serve.test.mjs web/tests/browser.test.mjs

format:
	find engine game app tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
