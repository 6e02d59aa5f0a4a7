#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tolvane {

// The About/Help window: a fixed-size, modeless window with the program's help text in an
// editable box. Whoever opens it with Qt::WA_DeleteOnClose gets a fresh text each time.
class frmAbout : public QWidget
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    // The help box's text with CR LF line breaks, as the box holds it now.
    QString text() const;

    // Controls, named as the window names them.
    QLabel *Label1 = nullptr;
    QPlainTextEdit *txtAbout = nullptr;
    QPushButton *cmdClose = nullptr;
    QLabel *Label4 = nullptr;

protected:
    // Escape closes the window, as its Close button does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    // Puts a line break and the line after the text the box holds now.
    void AddLine(const QString &line);
};

} // namespace tolvane
