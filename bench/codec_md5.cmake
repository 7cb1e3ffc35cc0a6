nox_bench(codec_md5 SOURCES codec_md5_bench.cpp DEPENDS nox_platform)
