# Velmora desktop client: `make run` builds everything and runs it against the local stand-in
# service with demo data; `make test` builds everything and runs every check and test suite.
BUILD_DIR ?= build
BUILD_TYPE ?= Release

.PHONY: all deps ui host run test bench package format clean

all: host

deps:
	bash scripts/install-deps.sh

ui: deps
	cd ui && VELMORA_ENV=local npm run build

host: ui
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVELMORA_UI_DIST=$(CURDIR)/ui/dist
	cmake --build $(BUILD_DIR) -j 2

run: host
	bash scripts/run-demo.sh

test: host
	bash scripts/test-all.sh

bench: host
	bash scripts/bench.sh

# The installable Debian package (build/velmora-desktop_<version>_<arch>.deb), its interface
# built for production; VELMORA_PRODUCTION_HOST=<host> picks the service it talks to.
package: host
	bash scripts/package.sh $(BUILD_DIR)

format:
	clang-format -i $$(git ls-files 'host/*.cpp' 'host/*.h' 'bench/*.cpp' 'e2e/*.c')
	cd ui && npm run format
	cd standin-service && npm run format
	npx prettier --write e2e bench

clean:
	rm -rf $(BUILD_DIR) ui/dist
