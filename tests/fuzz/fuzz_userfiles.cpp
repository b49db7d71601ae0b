// Files users edit by hand: favourites and the birthday list are read whatever they hold, and a change keeps
// every line it does not touch.
#include "FuzzSupport.h"

#include "generation/FavouritesFile.h"
#include "tools/BirthdayFile.h"

#include <QDate>

using namespace lumio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    FavouritesFile favourites(fuzz::fileWith("王_男_真_Name.txt", input));
    favourites.names();
    (void)favourites.add(QStringLiteral("王小明"));

    const QString path = fuzz::fileWith("Birthday.txt", input);
    BirthdayFile birthdays(path);
    const QList<BirthdayRecord> before = birthdays.records().valueOr({});
    for (const BirthdayRecord &r : before)
        babyAge(r.birthday, QDate(2024, 5, 17));
    if (birthdays.add(QStringLiteral("宝宝"), QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("2"))) {
        QFile f(path);
        fuzz::check(f.open(QIODevice::ReadOnly), "list readable after a change");
        const QByteArray after = f.readAll();
        fuzz::check(after.startsWith(input), "an added record keeps every earlier byte");
    }
    return 0;
}
