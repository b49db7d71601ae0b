// Readings from the npm package pinyin-pro (MIT), pinned in package.json, for build_quality.py.
// Reads a JSON object {"chars": [...], "surnames": [...], "words": [...]} on standard input and writes
// {"chars": {c: [default, ...all]}, "surnames": {s: "zeng1"}, "words": {w: "ni3 hao3"}} (numbered tones, ü as v,
// neutral tone 5).
'use strict';
const { pinyin } = require('pinyin-pro');

const numbered = (s) => s.replace(/ü/g, 'v').replace(/0$/, '5');
const syllables = (text, options) =>
    pinyin(text, { toneType: 'num', type: 'array', v: true, ...options }).map(numbered);

let input = '';
// Decoded as one stream: a chunk boundary may fall inside a character.
process.stdin.setEncoding('utf8');
process.stdin.on('data', (d) => { input += d; });
process.stdin.on('end', () => {
    const ask = JSON.parse(input);
    const out = { chars: {}, surnames: {}, words: {} };
    for (const c of ask.chars || []) {
        const first = syllables(c)[0];
        const all = syllables(c, { multiple: true });
        out.chars[c] = [first, ...all.filter((r) => r !== first)];
    }
    // Surname mode reads each character as the surname it is (召 shào, 曾 zēng).
    for (const s of ask.surnames || [])
        out.surnames[s] = syllables(s, { surname: 'all' }).join(' ');
    for (const w of ask.words || [])
        out.words[w] = syllables(w).join(' ');
    process.stdout.write(JSON.stringify(out));
});
