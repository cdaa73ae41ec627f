# The two commands: `make run` (the game) and `make test` (everything, then the tests). Both
# install what is missing first: `make run` and `make package` the packages of the game
# (`scripts/install-deps game`), the others those of the tests as well (`install-deps test`).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps deps-game configure configure-game build test run clean

all: build

deps:
	@bash scripts/install-deps test

deps-game:
	@bash scripts/install-deps game

# compile_commands.json is linked into the top folder for clangd and clang-tidy. The tests are
# configured when GoogleTest is installed.
CONFIGURE = cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVARUDOV_WERROR=$(if $(CI),ON,OFF) && \
  ln -sf $(BUILD_DIR)/compile_commands.json compile_commands.json

configure: deps
	@$(CONFIGURE)

configure-game: deps-game
	@$(CONFIGURE)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# --no-tests=error: a build configured without the tests fails instead of passing empty.
# The end: passed, failed and skipped tests per label, each line headed by the release.
test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS) \
	  --output-junit ctest-results.xml; rc=$$?; \
	  python3 -B $(CURDIR)/scripts/test-summary . || true; exit $$rc

# Only the program and its pictures, so that a fresh clone starts the game soonest. The game
# reads Truhe.bmp and Maulwurf.bmp from its working directory; the build puts copies next to
# the program.
run: configure-game
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target VarudovAdure
	@cd $(BUILD_DIR)/app && ./VarudovAdure

clean:
	@rm -rf $(BUILD_DIR)

# The Debian package of the game, built by CPack: $(BUILD_DIR)/varudovadure_<version>_<arch>.deb.
# CPack's target builds everything configured first.
.PHONY: package
package: configure-game
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target package

# Robustness and cost: sanitizers, the long soak test and the benchmark, each in its own build
# folder.
# `make test` on Debian 13 (and `make test-sid`, an early warning of Debian's next release): in a
# chroot of that release made with debootstrap and kept between runs, on a fresh clone of HEAD,
# its tests in a network namespace of their own (scripts/test-in-chroot). Needs root.
.PHONY: test-debian13 test-sid
test-debian13: deps
	@bash scripts/test-in-chroot trixie test

test-sid: deps
	@bash scripts/test-in-chroot sid test

.PHONY: sanitize soak
SOAK_DIR ?= build-soak

# The core, widget and end-to-end tests against a build with ASan, UBSan and LSan
# (build-sanitize); any sanitizer report fails.
sanitize: deps
	@bash scripts/run-sanitizers

# The soak test through the main window: 100 000 events or 5 minutes, whichever comes first.
soak: deps
	@cmake -S . -B $(SOAK_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(SOAK_DIR) -j $(JOBS) --target SoakTest
	@cd $(SOAK_DIR) && QT_QPA_PLATFORM=offscreen VARUDOV_SOAK_EVENTS=100000 \
	  VARUDOV_SOAK_SECONDS=300 ./tests/ui/SoakTest

# Start-up, memory and idle cost of the program against a bare Qt window, under Xvfb
# (build-bench).
.PHONY: bench
bench: deps
	@bash bench/run-bench


# Fuzzing the picture loading with libFuzzer (clang, build-fuzz): a bounded run for CI and a
# longer one by hand.
.PHONY: fuzz fuzz-long
FUZZ_SECONDS ?= 60
fuzz: deps
	@bash fuzz/run-fuzz $(FUZZ_SECONDS)

fuzz-long: deps
	@bash fuzz/run-fuzz 1800
