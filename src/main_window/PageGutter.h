#pragma once

#include <QLabel>
#include "names/NameLimits.h"

#include <QStringList>

#include <array>

namespace tolvane {

class NameBox;

// The column of marks between the name boxes, one beside each line of the page, drawn on
// the baseline of the matching line of the New Names box so they stay in line whatever the
// font. A line's mark tells what the rename pass will do with its row: ">" nothing (the name
// is unchanged, or the line belongs to no file), "*" rename it, and "!" in the error colour
// fail, with the reason as the mark's tooltip. Marks holds the 21 states as words
// ("unchanged", "rename", "fail"), for tests and assistive tools.
class PageGutter : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QStringList Marks READ marks NOTIFY marksChanged)

public:
    PageGutter(NameBox *lines, QWidget *parent = nullptr);

    static inline const QString kUnchanged = QStringLiteral("unchanged");
    static inline const QString kRename = QStringLiteral("rename");
    static inline const QString kFail = QStringLiteral("fail");

    QStringList marks() const { return m_marks; }
    // The state of each of the 21 lines and, for lines that will fail, why.
    void setMarks(const QStringList &marks, const QStringList &reasons);

    // The colour a mark of the state is drawn in: the selection colour for "*", red for
    // "!", the text colour for ">", each darkened or lightened where it would stand out from
    // the column's background less than 5 to 1.
    QColor markColour(const QString &state) const;

    // The line of the page at y (in this widget), or -1.
    int lineAt(int y) const;

Q_SIGNALS:
    void marksChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    qreal lineOffset() const;
    // Where the page's lines have their baselines, in this widget.
    std::array<qreal, kPageRows> baselines() const;

    NameBox *m_lines;
    QStringList m_marks;
    QStringList m_reasons;
    std::array<qreal, kPageRows> m_drawnBaselines{}; // where the marks were last drawn
};

} // namespace tolvane
