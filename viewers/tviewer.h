#pragma once
// The data viewer: one design built twice. It shows whatever the main
// window's third query holds, fits its columns to the contents each time it
// opens, and exports the rows to a ";"-separated text file. TForm2 and TForm3
// differ only in the settings below.

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <filesystem>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QueryTableModel;

namespace odbc {
class DataSource;
}

struct ViewerSettings {
    enum class Control { ButtonClose, DBGrid1, Panel1, ButtonExc1 };

    QString caption;
    bool fixedDialogFrame = false;  // no resizing, no title-bar buttons
    bool centredOnDesktop = false;  // otherwise at designedPlace
    QPoint designedPlace;
    QSize clientSize;
    std::array<Control, 4> tabOrder{};
    std::string exportFileName;
};

class TViewer : public QDialog {
    Q_OBJECT
  public:
    // `outputFolder` ends with its separator.
    TViewer(ViewerSettings settings, const odbc::DataSource& dataSource3, std::string outputFolder,
            QWidget* parent = nullptr);

    QPushButton* ButtonClose;
    QPushButton* ButtonExc1;
    QTableView* DBGrid1;
    QLabel* LabelWait;
    QFrame* Panel1;

    // Sets every column to its widest display text + 20 pixels. Throws when a
    // column's field cannot be found.
    void FitGrid(QTableView* grid);

    std::filesystem::path exportFile() const;

    void ButtonCloseClick();
    void ButtonExc1Click();

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void FormShow();
    void message(const QString& text);

    ViewerSettings settings_;
    std::string outputFolder_;
    QueryTableModel* model_;
};

// "Show Target Data" and "Show RAW Ettifn without BELNR".
ViewerSettings form2Settings();
ViewerSettings form3Settings();
