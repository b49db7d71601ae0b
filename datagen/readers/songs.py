#!/usr/bin/python3
"""Renders the children's songs: public-domain melodies written by us in ABC notation, turned into MIDI by
abc2midi (Debian abcmidi), played by fluidsynth with the FluidR3 GM sound font (Debian fluid-soundfont-gm),
cut to about 30 seconds with sox and encoded by lame as small mono MP3 files. Also writes
data/readers/songs.txt (menu item|file name).
Run from the repository root: python3 datagen/readers/songs.py
"""
import pathlib
import subprocess
import tempfile

REPO = pathlib.Path(__file__).resolve().parent.parent.parent
CONTENT = REPO / 'content' / 'P20111229'
SOUNDFONT = '/usr/share/sounds/sf2/FluidR3_GM.sf2'
SECONDS = 30

# (menu item, file name without extension, meter, unit note length, tempo, melody); program 10 = music box.
SONGS = [
    ('经典儿歌一', '两只老虎', '4/4', '1/4', 120,
     'C D E C | C D E C | E F G2 | E F G2 | G/A/G/F/ E C | G/A/G/F/ E C | C G, C2 | C G, C2 |'),
    ('经典儿歌一', '小星星', '4/4', '1/4', 110,
     'C C G G | A A G2 | F F E E | D D C2 | G G F F | E E D2 | G G F F | E E D2 | C C G G | A A G2 | '
     'F F E E | D D C2 |'),
    ('经典儿歌一', '欢乐颂', '4/4', '1/4', 120,
     'E E F G | G F E D | C C D E | E3/2 D/ D2 | E E F G | G F E D | C C D E | D3/2 C/ C2 | D D E C | '
     'D E/F/ E C | D E/F/ E D | C D G,2 | E E F G | G F E D | C C D E | D3/2 C/ C2 |'),
    ('经典儿歌一', '铃儿响叮当', '4/4', '1/4', 130,
     'E E E2 | E E E2 | E G C3/2 D/ | E4 | F F F3/2 F/ | F E E E/E/ | E D D E | D2 G2 | E E E2 | E E E2 | '
     'E G C3/2 D/ | E4 | F F F F | F E E E/E/ | G G F D | C4 |'),
    ('经典儿歌二', '生日快乐', '3/4', '1/4', 100,
     'G,3/4G,/4 | A, G, C | B,2 G,3/4G,/4 | A, G, D | C2 G,3/4G,/4 | G E C | B, A, F3/4F/4 | E C D | C2 z |'),
    ('经典儿歌二', '送别', '4/4', '1/4', 80,
     'G E/G/ c2 | A c G2 | G C/D/ E D/C/ | D4 | G E/G/ c3/2 B/ | A c G2 | G D/E/ F3/2 B,/ | C4 | A c c2 | '
     'B A/B/ c2 | A/B/ c/A/ A/G/ E/C/ | D4 | G E/G/ c3/2 B/ | A c G2 | G D/E/ F3/2 B,/ | C4 |'),
    ('经典儿歌二', '友谊地久天长', '4/4', '1/4', 90,
     'G, | C3/2 C/ C E | D3/2 C/ D E | C3/2 C/ E G | A3 A | G3/2 E/ E C | D3/2 C/ D E | C3/2 A,/ A, G, | '
     'C3 A | G3/2 E/ E C | D3/2 C/ D A | G3/2 E/ E G | A3 c | G3/2 E/ E C | D3/2 C/ D E | '
     'C3/2 A,/ A, G, | C3 |'),
    ('英文儿歌一', 'Mary Had a Little Lamb', '4/4', '1/4', 120,
     'E D C D | E E E2 | D D D2 | E G G2 | E D C D | E E E E | D D E D | C4 |'),
    ('英文儿歌一', 'London Bridge Is Falling Down', '4/4', '1/4', 120,
     'G3/2 A/ G F | E F G2 | D E F2 | E F G2 | G3/2 A/ G F | E F G2 | D2 G2 | E C2 z |'),
    ('英文儿歌一', 'Row Row Row Your Boat', '6/8', '1/8', 100,
     'C3 C3 | C2 D E3 | E2 D E2 F | G6 | c c c G G G | E E E C C C | G2 F E2 D | C6 |'),
    ('英文儿歌一', 'Old MacDonald Had a Farm', '4/4', '1/4', 130,
     'C C C G, | A, A, G,2 | E E D D | C3 G, | C C C G, | A, A, G,2 | E E D D | C3 G,/G,/ | '
     'C C C G,/G,/ | C C C2 | C/C/ C C/C/ C | C/C/ C/C/ C C | C C C G, | A, A, G,2 | E E D D | C4 |'),
    ('英文儿歌一', 'Yankee Doodle', '4/4', '1/4', 130,
     'C C D E | C E D G, | C C D E | C2 B,2 | C C D E | F E D C | B, G, A, B, | C2 C2 |'),
    ('英文儿歌一', 'Hot Cross Buns', '4/4', '1/4', 110,
     'E D C2 | E D C2 | C/C/C/C/ D/D/D/D/ | E D C2 |'),
    ('英文儿歌一', 'Pop Goes the Weasel', '6/8', '1/8', 110,
     'C2 C D2 D | E G E C3 | C2 C D2 D | E3 C3 | C2 C D2 D | E G E C3 | A3 D2 F | E3 C3 |'),
    ('摇篮曲', '勃拉姆斯摇篮曲', '3/4', '1/8', 80,
     'EE | G4 EE | G4 EG | c2 B3 A | A2 G2 DE | F2 D2 DE | F4 DF | BA G2 B2 | c4 CC | c4 AF | G4 EC | '
     'F2 G2 A2 | G4 CC | c4 AF | G4 EC | F2 E2 D2 | C4 |'),
    ('摇篮曲', '平安夜', '6/8', '1/8', 70,
     'G>AG E3 | G>AG E3 | d2 d B3 | c2 c G3 | A2 A c>BA | G>AG E3 | A2 A c>BA | G>AG E3 | d2 d f>dB | '
     'c3 e3 | cGE G>FD | C6 |'),
]

FOLDERS = {'经典儿歌一': 'music', '经典儿歌二': 'music2', '英文儿歌一': 'music2', '摇篮曲': 'music3/摇篮曲'}


def abc(title, meter, unit, tempo, melody, repeats):
    return (f'X:1\nT:{title}\nM:{meter}\nL:{unit}\nQ:1/4={tempo}\nK:C\n%%MIDI program 10\n'
            + '\n'.join([melody] * repeats) + '\n')


def seconds_of(meter, unit, tempo, melody):
    """Length of one pass of the melody in seconds (quarter notes at `tempo` a minute)."""
    import fractions
    import re
    total = fractions.Fraction(0)
    for m in re.finditer(r"[A-Ga-gz][,']*(\d*)(/*)(\d*)|>", melody):
        if m.group(0) == '>':
            continue
        num = int(m.group(1)) if m.group(1) else 1
        den = int(m.group(3)) if m.group(3) else (2 ** len(m.group(2)) if m.group(2) else 1)
        total += fractions.Fraction(num, den)
    beats = total * fractions.Fraction(unit.split('/')[0]) / fractions.Fraction(unit.split('/')[1]) * 4
    return float(beats) * 60 / tempo


def render(title, meter, unit, tempo, melody, out):
    repeats = max(1, round(SECONDS / max(1.0, seconds_of(meter, unit, tempo, melody)) + 0.49))
    with tempfile.TemporaryDirectory() as tmp:
        t = pathlib.Path(tmp)
        (t / 'song.abc').write_text(abc(title, meter, unit, tempo, melody, repeats), encoding='utf-8')
        subprocess.run(['abc2midi', str(t / 'song.abc'), '-o', str(t / 'song.mid')], check=True,
                       capture_output=True)
        subprocess.run(['fluidsynth', '-ni', '-g', '0.8', '-r', '22050', '-F', str(t / 'song.wav'), SOUNDFONT,
                        str(t / 'song.mid')], check=True, capture_output=True)
        subprocess.run(['sox', str(t / 'song.wav'), '-c', '1', str(t / 'mono.wav'), 'trim', '0', str(SECONDS),
                        'fade', 't', '0', str(SECONDS), '2', 'norm', '-1'], check=True, capture_output=True)
        out.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(['lame', '--quiet', '-m', 'm', '-b', '32', '--resample', '22.05', str(t / 'mono.wav'),
                        str(out)], check=True)


def main():
    rows = []
    for menu, name, meter, unit, tempo, melody in SONGS:
        file = name + '.mp3'
        render(name, meter, unit, tempo, melody, CONTENT / FOLDERS[menu] / file)
        rows.append(f'{menu}|{file}\n')
        print(menu, file)
    (REPO / 'data' / 'readers' / 'songs.txt').write_text(''.join(rows), encoding='utf-8')


if __name__ == '__main__':
    main()
