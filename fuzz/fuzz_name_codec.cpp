// The file name codec: every byte string comes back byte for byte, and where there is
// nothing to keep aside the codec agrees with Qt's own UTF-8 conversion.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "names/NameCodec.h"

using namespace tolvane;

namespace {

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString decoded = decodeFileName(bytes);
    FUZZ_CHECK(encodeFileName(decoded) == bytes);
    FUZZ_CHECK(decodeFileName(encodeFileName(decoded)) == decoded);
    if (decoded.isValidUtf16())
        FUZZ_CHECK(decoded == QString::fromUtf8(bytes)); // valid UTF-8 throughout

    // The same bytes read as UTF-16 code units: any text the program could hold.
    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += QChar(static_cast<char16_t>((data[i] << 8) | data[i + 1]));
    const QByteArray encoded = encodeFileName(text);
    if (text.isValidUtf16()) {
        FUZZ_CHECK(encoded == text.toUtf8());
        FUZZ_CHECK(decodeFileName(encoded) == text);
    }
    return 0;
}
