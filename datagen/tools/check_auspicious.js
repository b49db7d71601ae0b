// Writes tests/core/data/auspicious_days_2012.txt: the auspicious days of 2012 computed from lunar-javascript's own
// day attributes (getDayTianShenType, getMonthZhi, getYearZhiByLiChun, getDayChongDesc, getDaySha, the
// solar-term table), by the same exclusions as the program. The program's own computation is tested against it.
// Run from datagen/: node tools/check_auspicious.js
const fs = require('fs');
const path = require('path');
const { Solar, LunarMonth } = require('lunar-javascript');

const ZHI = '子丑寅卯辰巳午未申酉戌亥';
const YANG_GONG = ['1-13', '2-11', '3-9', '4-7', '5-5', '6-3', '7-1', '7-29', '8-27', '9-25', '10-23', '11-21', '12-19'];
const WEEK = '日一二三四五六';
const opposite = (z) => ZHI[(ZHI.indexOf(z) + 6) % 12];
const ymd = (s) => s.toYmd();

function daysBefore(year) {
  const table = Solar.fromYmd(year, 6, 1).getLunar().getJieQiTable();
  const names = ['春分', '夏至', '秋分', '冬至', '立春', '立夏', '立秋', '立冬'];
  const out = new Set();
  for (const n of names) out.add(ymd(table[n].next(-1)));
  out.add(ymd(Solar.fromYmd(year + 1, 6, 1).getLunar().getJieQiTable()['立春'].next(-1)));
  out.add(ymd(table['DONG_ZHI'].next(-1)));
  return out;
}

function lines(year) {
  const before = daysBefore(year);
  const out = [`${year}年黄道吉日表`, ''];
  for (let s = Solar.fromYmd(year, 1, 1); s.getYear() === year; s = s.next(1)) {
    const l = s.getLunar();
    if (l.getDayTianShenType() !== '黄道') continue;
    const dz = l.getDayZhi();
    if (dz === opposite(l.getMonthZhi()) || dz === opposite(l.getYearZhiByLiChun())) continue;
    if (before.has(ymd(s))) continue;
    const m = Math.abs(l.getMonth());
    if (YANG_GONG.includes(`${m}-${l.getDay()}`)) continue;
    const size = LunarMonth.fromYm(l.getYear(), l.getMonth()).getDayCount() === 30 ? '大' : '小';
    const chong = l.getDayChongDesc(); // "(己未)羊"
    const [, gz, animal] = chong.match(/^\((..)\)(.)$/);
    const mm = String(s.getMonth()).padStart(2, '0');
    const dd = String(s.getDay()).padStart(2, '0');
    out.push(`${year}年${mm}月${dd}日 农历${l.getMonth() < 0 ? '闰' : ''}${m}月(${size})${l.getDay()}日 ` +
      `星期${WEEK[s.getWeek()]} 冲${animal}(${gz})煞${l.getDaySha()}`);
  }
  return out;
}

const result = lines(2012);
const file = path.join(__dirname, '..', '..', 'tests', 'core', 'data', 'auspicious_days_2012.txt');
fs.writeFileSync(file, result.join('\n') + '\n');
console.log(`wrote ${file}: ${result.length - 2} days`);
