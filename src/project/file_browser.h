#pragma once
// Dialog that shows the ".jsdb" files of a folder as a tree and lets the user pick one.

#include <QDialog>
#include <QModelIndex>
#include <QString>

class QFileSystemModel;

QT_BEGIN_NAMESPACE
namespace Ui {
class file_browser;
}
QT_END_NAMESPACE

class file_browser : public QDialog
{
    Q_OBJECT

public:
    explicit file_browser(QWidget *parent = nullptr);
    ~file_browser() override;

    // Builds the file-system model on a root folder and shows it in the tree.
    void setup_browser_table(QString root);
    // Makes path the model's root path and the tree's root.
    void set_newPath(QString path);
    QString retrieve_fileName() const { return fileName; }
    QString retrieve_filePath() const { return filePath; }

    // Group "jsdbbrowser": only the geometry is applied when read.
    void settings_read();
    void settings_write();

private slots:
    void on_treeView_jsdb_clicked(const QModelIndex &index);
    void on_pushButton_select_clicked();
    void on_pushButton_cancel_clicked();

private:
    Ui::file_browser *ui;
    QFileSystemModel *model = nullptr;
    QString fileName;
    QString filePath;
};
