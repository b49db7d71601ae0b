#!/usr/bin/python3
"""Astronomical tables of the horoscope pages, computed with Debian's python3-ephem.

    /usr/bin/python3 datagen/online/astro.py

Writes data/online/astro_moon.txt, data/online/astro_month.txt and data/online/sun_constellations.txt.
Signs are numbered 1 (白羊座, ecliptic longitude 0-30 degrees of the equinox of date) to 12 (双鱼座).
"""
import datetime
import math
import os

import ephem

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
OUT = os.path.join(ROOT, 'data', 'online')
CST = datetime.timedelta(hours=8)
FIRST, LAST = 2000, 2079


def sign_of(body, when):
    body.compute(when, epoch=when)
    lon = math.degrees(float(ephem.Ecliptic(body, epoch=when).lon))
    return int(lon // 30) % 12 + 1


def main():
    os.makedirs(OUT, exist_ok=True)
    letters = 'abcdefghijkl'
    # One letter per day: the Moon's sign at 12:00 China time.
    with open(os.path.join(OUT, 'astro_moon.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('# year|one letter per day from 1 January: a = 1 白羊座 .. l = 12 双鱼座 (Moon at 12:00 UTC+8)\n')
        for year in range(FIRST, LAST + 1):
            day = datetime.datetime(year, 1, 1, 12) - CST
            row = []
            while (day + CST).year == year:
                row.append(letters[sign_of(ephem.Moon(), ephem.Date(day)) - 1])
                day += datetime.timedelta(days=1)
            f.write(f'{year}|{"".join(row)}\n')
    # Per month: the day the Sun enters a new sign (China time) and the days of new moon.
    with open(os.path.join(OUT, 'astro_month.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('# year-month|day the Sun enters a sign:sign number|new-moon days (China time)\n')
        for year in range(FIRST, LAST + 1):
            for month in range(1, 13):
                start = datetime.datetime(year, month, 1) - CST
                end = (datetime.datetime(year + (month == 12), month % 12 + 1, 1)) - CST
                ingress = ''
                day = start
                previous = sign_of(ephem.Sun(), ephem.Date(day))
                while day < end:
                    nxt = day + datetime.timedelta(days=1)
                    now = sign_of(ephem.Sun(), ephem.Date(nxt))
                    if now != previous:
                        # Sign at the end of the local day differs: find the moment by bisection.
                        lo, hi = day, nxt
                        for _ in range(30):
                            mid = lo + (hi - lo) / 2
                            if sign_of(ephem.Sun(), ephem.Date(mid)) == previous:
                                lo = mid
                            else:
                                hi = mid
                        ingress = f'{(hi + CST).day}:{now}'
                    previous = now
                    day = nxt
                moons = []
                t = ephem.Date(start)
                while True:
                    t = ephem.next_new_moon(t)
                    local = t.datetime() + CST
                    if t.datetime() >= end:
                        break
                    moons.append(str(local.day))
                f.write(f'{year}-{month}|{ingress}|{",".join(moons)}\n')
    # The IAU constellation the Sun stands in, day by day, for one reference year.
    year = 2025
    spans = []
    day = datetime.datetime(year, 1, 1, 12) - CST
    while (day + CST).year == year:
        name = ephem.constellation(ephem.Sun(ephem.Date(day)))[1]
        local = (day + CST).date()
        if spans and spans[-1][0] == name:
            spans[-1][2] = local
        else:
            spans.append([name, local, local])
        day += datetime.timedelta(days=1)
    with open(os.path.join(OUT, 'sun_constellations.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write(f'# IAU constellation of the Sun at 12:00 China time in {year}: name|first M-D|last M-D\n')
        for name, a, b in spans:
            f.write(f'{name}|{a.month}-{a.day}|{b.month}-{b.day}\n')


if __name__ == '__main__':
    main()
