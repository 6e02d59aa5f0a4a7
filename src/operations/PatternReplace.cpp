#include "operations/PatternReplace.h"

#include "operations/NameOperations.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QChar>
#include <QStringView>

#include <algorithm>

namespace tolvane {

struct PatternReplace::Engine {
    pcre2_code *code = nullptr;
    pcre2_match_context *context = nullptr;
    pcre2_match_data *matchData = nullptr;

    ~Engine()
    {
        pcre2_match_data_free(matchData);
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

namespace {

PCRE2_SPTR16 unitsOf(const QString &text)
{
    return reinterpret_cast<PCRE2_SPTR16>(text.utf16());
}

QString pcreMessage(int code)
{
    PCRE2_UCHAR16 buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
    return length > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), length) : QString();
}

} // namespace

PatternReplace::PatternReplace(const QString &pattern, const QString &replacement, bool ignoreCase)
{
    // The replacement's pieces, and the highest group it names.
    int highestGroup = 0;
    qsizetype highestAt = 0;
    QString literal;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        const QChar next = i + 1 < replacement.size() ? replacement.at(i + 1) : QChar();
        if (c == u'\\' && next >= u'1' && next <= u'9') {
            if (!literal.isEmpty())
                m_replacement.push_back({std::exchange(literal, {}), 0});
            const int group = next.unicode() - u'0';
            m_replacement.push_back({{}, group});
            if (group > highestGroup) {
                highestGroup = group;
                highestAt = i + 1; // the backslash, counted from 1
            }
            ++i;
        } else if (c == u'\\' && next == u'\\') {
            literal.append(c);
            ++i;
        } else {
            literal.append(c);
        }
    }
    if (!literal.isEmpty())
        m_replacement.push_back({literal, 0});

    auto engine = std::make_unique<Engine>();
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // Names are text: \w, \d and the classes know letters past ASCII ("é" is a word letter).
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_UCP;
    if (ignoreCase)
        options |= PCRE2_CASELESS;
    engine->code = pcre2_compile(unitsOf(pattern), PCRE2_SIZE(pattern.size()), options, &errorCode,
                                 &errorOffset, nullptr);
    if (!engine->code) {
        m_error = pcreMessage(errorCode);
        m_errorPosition = qsizetype(errorOffset) + 1;
        return;
    }
    uint32_t groups = 0;
    pcre2_pattern_info(engine->code, PCRE2_INFO_CAPTURECOUNT, &groups);
    if (uint32_t(highestGroup) > groups) {
        m_error = groups == 0 ? QStringLiteral("there is no group \\%1: the pattern has no groups").arg(highestGroup)
                              : QStringLiteral("there is no group \\%1: the pattern has %2").arg(highestGroup).arg(groups);
        m_errorInReplacement = true;
        m_errorPosition = highestAt;
        return;
    }
    // The compiled form runs several times as fast; where the machine has none, the
    // interpreter does the same work.
    (void)pcre2_jit_compile(engine->code, PCRE2_JIT_COMPLETE);
    engine->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(engine->context, kMatchLimit);
    engine->matchData = pcre2_match_data_create_from_pattern(engine->code, nullptr);
    m_engine = std::move(engine);
}

PatternReplace::~PatternReplace() = default;

PatternReplace::Outcome PatternReplace::apply(QString &row) const
{
    const char16_t *units = QStringView(row).utf16();
    const PCRE2_SPTR16 subject = reinterpret_cast<PCRE2_SPTR16>(units);
    const PCRE2_SIZE length = PCRE2_SIZE(row.size());
    std::u16string &result = m_work;
    PCRE2_SIZE copied = 0; // the row up to here is in result
    PCRE2_SIZE start = 0;
    uint32_t flags = 0;
    bool matched = false;
    while (start <= length) {
        const int found = pcre2_match(m_engine->code, subject, length, start, flags, m_engine->matchData,
                                      m_engine->context);
        if (found == PCRE2_ERROR_NOMATCH) {
            if (flags == 0)
                break;
            // After an empty match nothing longer starts here: go on from the next character.
            flags = 0;
            const bool pair = start + 1 < length && QChar::isHighSurrogate(subject[start])
                && QChar::isLowSurrogate(subject[start + 1]);
            start += pair ? 2 : 1;
            continue;
        }
        // Any other answer is a limit of the engine's (matches, depth, memory, the compiled
        // form's stack) reached on this row: it stays as it was.
        if (found < 0)
            return Outcome::LimitReached;
        const PCRE2_SIZE *groups = pcre2_get_ovector_pointer(m_engine->matchData);
        const PCRE2_SIZE from = groups[0];
        const PCRE2_SIZE to = std::max(groups[1], from);
        if (!matched) {
            matched = true;
            result.clear();
        }
        result.append(units + copied, from - copied);
        for (const Piece &piece : m_replacement) {
            if (piece.group == 0) {
                result.append(QStringView(piece.text).utf16(), size_t(piece.text.size()));
                continue;
            }
            if (uint32_t(piece.group) >= uint32_t(found))
                continue; // took no part in the match
            const PCRE2_SIZE groupFrom = groups[2 * piece.group];
            const PCRE2_SIZE groupTo = groups[2 * piece.group + 1];
            if (groupFrom != PCRE2_UNSET && groupTo >= groupFrom)
                result.append(units + groupFrom, groupTo - groupFrom);
        }
        copied = to;
        // An empty match is followed by a try for a longer one at the same place, as Perl does.
        flags = to == from ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
        start = to;
    }
    if (!matched)
        return Outcome::Unchanged;
    result.append(units + copied, length - copied);
    if (result == std::u16string_view(units, length))
        return Outcome::Unchanged;
    storeRowUnits(row, result);
    return Outcome::Changed;
}

PatternRowsReport replacePatternInRows(std::vector<QString> &rows, int count, const PatternReplace &replace)
{
    PatternRowsReport report;
    const qsizetype end = std::clamp<qsizetype>(count, 0, qsizetype(rows.size()));
    for (qsizetype i = 0; i < end; ++i) {
        if (replace.apply(rows[size_t(i)]) == PatternReplace::Outcome::LimitReached)
            report.limitRows.push_back(int(i));
    }
    return report;
}

} // namespace tolvane
