// The audio tests: conversion, its cache, stored copies, export naming, the error lines of ffmpeg
// and the preparation of converted sounds.
#include <QCoreApplication>

int runConversionTests(int argc, char **argv);
int runConversionCacheTests(int argc, char **argv);
int runExportTests(int argc, char **argv);
int runFfmpegErrorTests(int argc, char **argv);
int runPrepareTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runConversionTests(argc, argv);
    failed += runConversionCacheTests(argc, argv);
    failed += runExportTests(argc, argv);
    failed += runFfmpegErrorTests(argc, argv);
    failed += runPrepareTests(argc, argv);
    return failed;
}
