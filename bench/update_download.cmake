# Downloading and verifying 500 files through the update driver against curl --parallel plus md5sum.
nox_bench(update_download SOURCES update_download_bench.cpp DEPENDS nox_update nox_test_support)
