// Festivals and commemorations by Gregorian and lunar day, from the npm package lunar-javascript (pinned in
// datagen/package.json).   (cd datagen && npm ci) && node datagen/online/festivals.js
'use strict';
const fs = require('fs');
const path = require('path');
const { SolarUtil, LunarUtil } = require('lunar-javascript');

const out = [];
out.push('# kind|month-day|names separated by ","  (solar: Gregorian day; lunar: lunar month and day)');
const add = (kind, table) => {
  const keys = Object.keys(table).sort((a, b) => {
    const [am, ad] = a.split('-').map(Number);
    const [bm, bd] = b.split('-').map(Number);
    return am - bm || ad - bd;
  });
  for (const k of keys) {
    const v = table[k];
    out.push(`${kind}|${k}|${(Array.isArray(v) ? v : [v]).join(',')}`);
  }
};
add('solar', SolarUtil.FESTIVAL);
add('solar-other', SolarUtil.OTHER_FESTIVAL);
add('lunar', LunarUtil.FESTIVAL);
add('lunar-other', LunarUtil.OTHER_FESTIVAL);
fs.writeFileSync(path.join(__dirname, '..', '..', 'data', 'online', 'festivals.txt'), out.join('\n') + '\n');
