#include "core/importexport/printabletext.h"

namespace {

constexpr char16_t kReplacement = u'\uFFFD';
// U+2400 to U+241F picture the C0 controls, U+2421 DEL.
constexpr char16_t kControlPictures = u'\u2400';
constexpr char16_t kDeletePicture = u'\u2421';

// The embeddings, overrides and isolates: they can make a terminal or a
// label show a text in another order than it has.
bool reordersText(char16_t c)
{
    return (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u2069');
}

} // namespace

QString printableText(const QString &text)
{
    QString shown = text;
    for (QChar &c : shown) {
        const char16_t code = c.unicode();
        if (code < 0x20)
            c = QChar(char16_t(kControlPictures + code));
        else if (code == 0x7F)
            c = QChar(kDeletePicture);
        else if ((code >= 0x80 && code <= 0x9F) || code == u'\u2028' || code == u'\u2029' || reordersText(code))
            c = QChar(kReplacement);
    }
    return shown;
}
