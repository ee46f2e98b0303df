// The audio tests: conversion, stored copies, export naming and kitwright-cli export.
#include <QCoreApplication>

int runConversionTests(int argc, char **argv);
int runExportTests(int argc, char **argv);
int runCliExportTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runConversionTests(argc, argv);
    failed += runExportTests(argc, argv);
    failed += runCliExportTests(argc, argv);
    return failed;
}
