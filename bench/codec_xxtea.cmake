nox_bench(codec_xxtea SOURCES codec_xxtea_bench.cpp DEPENDS nox_platform)
