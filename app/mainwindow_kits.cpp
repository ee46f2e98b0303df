// The window side of the kit list and the pad panel.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QEvent>

void MainWindow::setUpKits() {}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::on_treeViewKitList_clicked(const QModelIndex &) {}

void MainWindow::on_btKitAdd_clicked() {}

void MainWindow::on_btKitRemove_clicked() {}

void MainWindow::on_btKitUp_clicked() {}

void MainWindow::on_btKitDown_clicked() {}

void MainWindow::kitListItemModelChanged(QStandardItem *) {}

void MainWindow::on_btKitConfigClear_clicked() {}
