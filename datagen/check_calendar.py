#!/usr/bin/python3
"""Cross-checks data/calendar against Debian's python3-lunardate and python3-ephem (a datagen check, not a test).

Run with the Debian interpreter: /usr/bin/python3 datagen/check_calendar.py
Prints where the tables disagree with the other sources; the findings are written down in data/README.md.
"""
import datetime as dt
import math
import os
import sys

import ephem
from lunardate import LunarDate

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', 'data', 'calendar')
CST = dt.timedelta(hours=8)
# Calendars before 1929 were computed for Beijing local mean time (116°25' E), not UTC+8.
BEIJING_MEAN = dt.timedelta(hours=7, minutes=45, seconds=40)


def civil(moment_utc, beijing_mean_before_1929):
    if beijing_mean_before_1929 and moment_utc.year < 1929:
        return moment_utc + BEIJING_MEAN
    return moment_utc + CST
TERM_NAMES = '小寒 大寒 立春 雨水 惊蛰 春分 清明 谷雨 立夏 小满 芒种 夏至 小暑 大暑 立秋 处暑 白露 秋分 寒露 霜降 立冬 小雪 大雪 冬至'.split()


def rows(name):
    with open(os.path.join(DATA, name), encoding='utf-8') as f:
        return [line.split() for line in f if line.strip() and not line.startswith('#')]


def load_terms():
    terms = {}
    for fields in rows('solar_terms.txt'):
        y = int(fields[0])
        terms[y] = [dt.datetime(y, int(t[0:2]), int(t[2:4]), int(t[4:6]), int(t[6:8]), int(t[8:10])) for t in fields[1:]]
        assert len(terms[y]) == 24
    return terms


def load_lunar():
    """Every lunar month as (first day, year, month, leap, length)."""
    months = []
    for y, start, leap, bits in rows('lunar_months.txt'):
        y, leap = int(y), int(leap)
        day = dt.date(y, int(start[:2]), int(start[2:]))
        if months:
            assert months[-1][0] + dt.timedelta(days=months[-1][4]) == day, f'gap before {y}'
        number = 0
        for i, b in enumerate(bits):
            is_leap = leap != 0 and i == leap
            if not is_leap:
                number += 1
            length = 30 if b == '1' else 29
            months.append((day, y, number, is_leap, length))
            day += dt.timedelta(days=length)
    return months


def sun_longitude(d):
    s = ephem.Sun(d)
    return math.degrees(ephem.Ecliptic(ephem.Equatorial(s.g_ra, s.g_dec, epoch=d), epoch=d).lon)


def ephem_term(target_degrees, guess):
    d = ephem.Date(guess)
    for _ in range(60):
        diff = (target_degrees - sun_longitude(d) + 180) % 360 - 180
        if abs(diff) < 1e-9:
            break
        d = ephem.Date(d + diff / 0.98564736)
    return ephem.Date(d).datetime() + CST


def check_terms(terms):
    print('== solar terms against ephem (apparent solar longitude, UTC+8)')
    diffs, hour_flips, date_flips = [], [], []
    for y, moments in sorted(terms.items()):
        for i, ours in enumerate(moments):
            target = (285 + 15 * i) % 360
            theirs = ephem_term(target, ours - CST)
            delta = (ours - theirs).total_seconds()
            diffs.append(delta)
            if ours.date() != theirs.date():
                date_flips.append((y, TERM_NAMES[i], ours, theirs))
            elif ours.hour != theirs.hour:
                hour_flips.append((y, TERM_NAMES[i], ours, theirs))
    n = len(diffs)
    mean = sum(diffs) / n
    for first in range(1880, 2080, 50):
        part = diffs[(first - 1880) * 24:(first - 1830) * 24]
        print(f'  {first}-{first + 49}: table minus ephem from {min(part):+.1f} s to {max(part):+.1f} s, '
              f'mean {sum(part) / len(part):+.1f} s')
    print(f'{n} moments; table minus ephem: mean {mean:+.1f} s, min {min(diffs):+.1f} s, max {max(diffs):+.1f} s, '
          f'|d| > 30 s: {sum(abs(d) > 30 for d in diffs)}')
    print(f'different dates: {len(date_flips)}; same date, different clock hour: {len(hour_flips)}')
    for y, name, ours, theirs in date_flips + hour_flips:
        print(f'  {y} {name}: table {ours}  ephem {theirs.replace(microsecond=0)}')


def check_lunardate(months):
    print('== lunar months against python3-lunardate')
    bad = []
    for first, y, m, leap, length in months:
        if first.year > 2049:
            break
        for offset in (0, length - 1):
            day = first + dt.timedelta(days=offset)
            ld = LunarDate.fromSolarDate(day.year, day.month, day.day)
            got = (ld.year, ld.month, ld.day, bool(ld.isLeapMonth))
            want = (y, m, 1 + offset, leap)
            if got != want:
                bad.append((y, m, leap, first, length, got))
                break
    print(f'{len(months)} months, {len(bad)} disagree')
    for y, m, leap, first, length, got in bad:
        print(f'  lunar {y} {"闰" if leap else ""}{m}月 (table: from {first}, {length} days): lunardate has {got}')
    return {(y, m, leap) for y, m, leap, *_ in bad}


def ephem_calendar(start, end, beijing_mean):
    """Lunar months derived from ephem: new moons and principal terms by civil dates, the 冬至 month as 11,
    the first month without a principal term as the leap month of a 13-month year."""
    moons = []
    d = ephem.Date(start)
    while d < ephem.Date(end):
        d = ephem.next_new_moon(d)
        moment = civil(ephem.Date(d).datetime(), beijing_mean)
        moons.append((moment.date(), moment))
        d = ephem.Date(d + 1)
    principal = []  # dates of the 12 principal terms (longitudes 0, 30, ..., 330)
    first_year, last_year = int(str(start)[:4]), int(str(end)[:4])
    for y in range(first_year - 1, last_year + 1):
        for k in range(12):
            lon = (270 + 30 * k) % 360  # 冬至 of y first
            guess = dt.datetime(y, 12, 22) + dt.timedelta(days=30.44 * k) - CST
            moment = ephem_term(lon, guess) - CST
            principal.append((lon, civil(moment, beijing_mean).date()))
    principal.sort(key=lambda p: p[1])
    starts = [m[0] for m in moons]
    months = []  # [first day, next first day, has principal term, contains 冬至]
    for a, b in zip(starts, starts[1:]):
        inside = [lon for lon, day in principal if a <= day < b]
        months.append([a, b, bool(inside), 270 in inside])
    solstice_months = [i for i, m in enumerate(months) if m[3]]
    labels = {}
    for s0, s1 in zip(solstice_months, solstice_months[1:]):
        leap_done = s1 - s0 == 12  # 12 months between solstice months: no leap month in this span
        number = 11
        for i in range(s0, s1):
            if i == s0:
                labels[i] = (number, False)
                continue
            if not leap_done and not months[i][2]:
                labels[i] = (number, True)
                leap_done = True
                continue
            number = number % 12 + 1
            labels[i] = (number, False)
    result = {}
    for i, (number, leap) in labels.items():
        a, b = months[i][0], months[i][1]
        result[a] = (number, leap, (b - a).days)
    return result, moons


def check_ephem_lunar(months, suspects, beijing_mean):
    zone = 'Beijing mean time before 1929, UTC+8 after' if beijing_mean else 'UTC+8 throughout'
    print(f'== lunar months against a calendar derived from ephem ({zone})')
    derived, moons = ephem_calendar('1900/11/1', '2051/3/1', beijing_mean)
    moon_at = {day: moment for day, moment in moons}
    bad = []
    for first, y, m, leap, length in months:
        got = derived.get(first)
        if got != (m, leap, length):
            bad.append((first, y, m, leap, length, got))
    print(f'{len(months)} months, {len(bad)} disagree with ephem')
    for first, y, m, leap, length, got in bad:
        print(f'  lunar {y} {"闰" if leap else ""}{m}月 from {first} ({length} days): ephem {got}')
    for y, m, leap in sorted(suspects):
        for first, yy, mm, ll, length in months:
            if (yy, mm, ll) == (y, m, leap):
                nxt = first + dt.timedelta(days=length)
                near = [moon_at.get(d) for d in (first, nxt, first - dt.timedelta(days=1),
                                                  nxt - dt.timedelta(days=1), nxt + dt.timedelta(days=1))]
                near = [str(x.replace(microsecond=0)) for x in near if x]
                print(f'  lunardate suspect {y} {"闰" if leap else ""}{m}月: ephem new moons near it: {near}')
    return bad


def main():
    terms = load_terms()
    months = load_lunar()
    assert min(terms) == 1880 and max(terms) == 2079 and len(terms) == 200
    check_terms(terms)
    suspects = check_lunardate(months)
    check_ephem_lunar(months, suspects, beijing_mean=False)
    check_ephem_lunar(months, set(), beijing_mean=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
