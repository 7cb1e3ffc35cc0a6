# Downloads from a local nginx: the engine's HTTP layer against the curl command.
nox_bench(net_download SOURCES net_download_bench.cpp DEPENDS nox_platform nox_test_support)
