// Writes data/tools/festivals.txt: 44 festivals by month, Gregorian ones as [MM/DD], lunar ones in words,
// lunar festivals under their lunar month. Every date is checked against the festival tables of
// lunar-javascript (SolarUtil/LunarUtil FESTIVAL and OTHER_FESTIVAL); the names are ours.
// Run from datagen/: node tools/festivals.js
const fs = require('fs');
const path = require('path');
const { Lunar, SolarUtil, LunarUtil } = require('lunar-javascript');

// [month, name, 'S' Gregorian | 'L' lunar, month, day]
const WANTED = [
  ['新年元旦', 'S', 1, 1], ['中国人民警察节', 'S', 1, 10], ['春节', 'L', 1, 1], ['元宵节', 'L', 1, 15],
  ['世界湿地日', 'S', 2, 2], ['情人节', 'S', 2, 14], ['龙抬头', 'L', 2, 2],
  ['妇女节', 'S', 3, 8], ['植树节', 'S', 3, 12], ['消费者权益日', 'S', 3, 15], ['世界水日', 'S', 3, 22], ['上巳节', 'L', 3, 3],
  ['愚人节', 'S', 4, 1], ['世界卫生日', 'S', 4, 7], ['世界地球日', 'S', 4, 22], ['世界读书日', 'S', 4, 23],
  ['劳动节', 'S', 5, 1], ['青年节', 'S', 5, 4], ['护士节', 'S', 5, 12], ['国际家庭日', 'S', 5, 15], ['端午节', 'L', 5, 5],
  ['儿童节', 'S', 6, 1], ['世界环境日', 'S', 6, 5], ['全国爱眼日', 'S', 6, 6],
  ['建党节', 'S', 7, 1], ['世界人口日', 'S', 7, 11], ['七夕节', 'L', 7, 7], ['中元节', 'L', 7, 15],
  ['建军节', 'S', 8, 1], ['全民健身日', 'S', 8, 8], ['中秋节', 'L', 8, 15],
  ['教师节', 'S', 9, 10], ['全国爱牙日', 'S', 9, 20], ['重阳节', 'L', 9, 9],
  ['国庆节', 'S', 10, 1], ['世界粮食日', 'S', 10, 16], ['寒衣节', 'L', 10, 1], ['下元节', 'L', 10, 15],
  ['记者节', 'S', 11, 8], ['全国消防日', 'S', 11, 9],
  ['平安夜', 'S', 12, 24], ['圣诞节', 'S', 12, 25], ['腊八节', 'L', 12, 8], ['祭灶日', 'L', 12, 24],
];

function tableNames(kind, m, d) {
  const util = kind === 'S' ? SolarUtil : LunarUtil;
  const key = `${m}-${d}`;
  const names = [];
  if (util.FESTIVAL[key]) names.push(util.FESTIVAL[key]);
  if (util.OTHER_FESTIVAL[key]) names.push(...util.OTHER_FESTIVAL[key]);
  return names;
}

function lunarWords(m, d) {
  const monthName = Lunar.fromYmd(2012, m, d).getMonthInChinese();
  const dayName = Lunar.fromYmd(2012, m, d).getDayInChinese();
  return `农历${monthName}月${dayName}`;
}

const byMonth = Array.from({ length: 12 }, () => []);
for (const [name, kind, m, d] of WANTED) {
  if (tableNames(kind, m, d).length === 0) throw new Error(`no festival on ${kind} ${m}-${d} in lunar-javascript`);
  const date = kind === 'S' ? `${String(m).padStart(2, '0')}/${String(d).padStart(2, '0')}` : lunarWords(m, d);
  byMonth[m - 1].push(`${name}[${date}]`);
}
if (WANTED.length !== 44) throw new Error(`expected 44 festivals, have ${WANTED.length}`);
const text = byMonth.map((lines) => lines.join('\n')).join('\n\n') + '\n';
const out = path.join(__dirname, '..', '..', 'data', 'tools', 'festivals.txt');
fs.writeFileSync(out, text);
console.log(`wrote ${out}: ${WANTED.length} festivals`);
