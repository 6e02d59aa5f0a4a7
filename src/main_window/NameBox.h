#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace tolvane {

// A name box of the page: one name a line, no wrapping. Its Text joins the lines with
// CR LF, as the page text and the page store expect. keyDown is raised for every key
// before the box handles it, with the key code (33 Page Up, 34 Page Down).
class NameBox : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)

public:
    explicit NameBox(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &crlfText);

    // The baseline of line `line` in the box's viewport, for the ">" column beside it.
    qreal lineBaseline(int line) const;

    static constexpr int kPageUp = 33;
    static constexpr int kPageDown = 34;

Q_SIGNALS:
    void keyDown(int keyCode, Qt::KeyboardModifiers shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_drawnText; // the text last drawn, while the box is unmodified since
};

} // namespace tolvane
