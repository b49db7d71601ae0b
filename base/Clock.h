#pragma once

#include <QDateTime>

#include <functional>

namespace lumio::clock {

/// The current local time; tests replace it to fix "today".
QDateTime now();
/// Replaces the clock; an empty function restores the system clock.
void setNow(std::function<QDateTime()> source);

} // namespace lumio::clock
