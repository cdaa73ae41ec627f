# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The game reads Truhe.bmp and Maulwurf.bmp from its working directory; the build puts copies
# next to the program.
run: build
	@cd $(BUILD_DIR)/app && ./VarudovAdure

clean:
	@rm -rf $(BUILD_DIR)
