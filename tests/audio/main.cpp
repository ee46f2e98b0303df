// The audio tests: conversion, its cache, stored copies, export naming, the error lines of ffmpeg,
// the preparation of converted sounds, the outline of WAV files and the probe of a sound.
#include <QCoreApplication>

int runConversionTests(int argc, char **argv);
int runConversionCacheTests(int argc, char **argv);
int runExportTests(int argc, char **argv);
int runFfmpegErrorTests(int argc, char **argv);
int runPrepareTests(int argc, char **argv);
int runWaveformPeaksTests(int argc, char **argv);
int runSoundProbeTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runConversionTests(argc, argv);
    failed += runConversionCacheTests(argc, argv);
    failed += runExportTests(argc, argv);
    failed += runFfmpegErrorTests(argc, argv);
    failed += runPrepareTests(argc, argv);
    failed += runWaveformPeaksTests(argc, argv);
    failed += runSoundProbeTests(argc, argv);
    return failed;
}
