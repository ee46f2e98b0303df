// The audio tests: conversion, stored copies, export naming and the error lines of ffmpeg.
#include <QCoreApplication>

int runConversionTests(int argc, char **argv);
int runExportTests(int argc, char **argv);
int runFfmpegErrorTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runConversionTests(argc, argv);
    failed += runExportTests(argc, argv);
    failed += runFfmpegErrorTests(argc, argv);
    return failed;
}
