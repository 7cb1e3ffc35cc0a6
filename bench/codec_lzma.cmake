nox_bench(codec_lzma SOURCES codec_lzma_bench.cpp DEPENDS nox_platform)
