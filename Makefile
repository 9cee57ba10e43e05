# The Saporia 2000: set-up, build, test and run on Debian 12.
#   make run    install what is missing, build, start the program on the sample cookbook
#   make test   install what is missing, build, run every test and a short fuzzing pass,
#               and check the Debian package
#   make package  build the Debian package (build/saporia_*.deb)

BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
RUN_DIR    ?= run
FUZZ_SECONDS ?= 15
JOBS       ?= $(shell nproc)

PACKAGES = cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev \
           qt6-base-dev qt6-multimedia-dev libgl-dev xvfb xauth \
           librsvg2-bin desktop-file-utils appstream dpkg-dev wamerican poppler-utils \
           gstreamer1.0-plugins-base gstreamer1.0-plugins-good nlohmann-json3-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build test fuzz fuzz-smoke bench run package package-check clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The fuzzing pass and the package check go first so that the test summary
# closes the output.
test: build fuzz
	$(MAKE) --no-print-directory fuzz-smoke
	$(MAKE) --no-print-directory package-check
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

package: build
	cd $(BUILD) && cpack -G DEB

# The package unpacked into a scratch root: its files, the installed program's
# first start and the sample cookbook.
package-check: package
	tools/check-package.sh $(BUILD)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DSAPORIA_BUILD_FUZZ=ON \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link"
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzz target runs for a short while from its seed corpus; any crash or
# sanitizer finding fails the run.
fuzz-smoke:
	@set -e; for t in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  [ -x "$$t" ] || continue; name=$$(basename $$t); \
	  corpus=$(FUZZ_BUILD)/corpus/$$name; mkdir -p $$corpus; \
	  seeds=fuzz/corpus/$$name; [ -d $$seeds ] || seeds=""; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  $$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 $$corpus $$seeds 2>$(FUZZ_BUILD)/$$name.log \
	    || { tail -40 $(FUZZ_BUILD)/$$name.log; exit 1; }; \
	done

bench: build
	$(BUILD)/bench/core_bench
	$(BUILD)/bench/app_bench

# The program keeps its settings and program-wide files in the run directory,
# which its first start fills with the shipped files and the sample cookbook.
run: build
	@mkdir -p $(RUN_DIR)
	@cd $(RUN_DIR) && if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(abspath $(BUILD))/src/app/kbx32rs --program-dir .; \
	  else echo "No display: starting under xvfb-run"; xvfb-run -a $(abspath $(BUILD))/src/app/kbx32rs --program-dir .; fi

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
