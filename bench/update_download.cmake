# Updates through the update driver with its frames paced at 60 fps against
# curl --parallel (same channel count) plus md5sum on a local nginx.
nox_bench(update_download SOURCES update_download_bench.cpp DEPENDS nox_update nox_test_support)
