// The window side of generation.
#include "mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::on_btKitCreate_clicked() {}
