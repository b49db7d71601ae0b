#pragma once

#include <QString>

namespace lumio {

class ContentHandler;

/// The answers of the online tools on the bundled content server: predictions under "/yuce/", the analyses,
/// horoscopes by the server's date, the constellation, birthday and zodiac pages, "历史上的今天" and the month data
/// of the perpetual calendar.
void addOnlineToolEndpoints(ContentHandler &handler);

/// Caption of the dictionary window: our real character count, and the claim of full coverage only when every
/// character of the standard list is in the index.
QString dictionaryCaption(qsizetype characters);

} // namespace lumio
