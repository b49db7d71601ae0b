#!/usr/bin/python3
"""Copies the hand-written pages of the online tools into the content tree as GB18030 with CR LF.

    /usr/bin/python3 datagen/online/static_pages.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
PAGES = {'wnl2.html': 'content/wnl2/index.html'}

for source, target in PAGES.items():
    with open(os.path.join(HERE, source), encoding='utf-8') as f:
        text = f.read()
    path = os.path.join(ROOT, target)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(text.replace('\n', '\r\n').encode('gb18030'))
