#!/usr/bin/env python3
"""Writes the seed corpus of history_fuzz into fuzz/corpus/history: real,
damaged and hostile History.sqlite files, some with their -wal, each in the
target's input form (the file with its backslashes doubled, a backslash and
another byte, the -wal, and a last byte: 1 writes the -wal, 2 records)."""
import os
import shutil
import sqlite3
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "history")

SCHEMA = [
    "CREATE TABLE sessions(id INTEGER PRIMARY KEY,started TEXT NOT NULL DEFAULT '',"
    "mode TEXT NOT NULL DEFAULT 'custom',set_title TEXT NOT NULL DEFAULT '',"
    "player TEXT NOT NULL DEFAULT '',score INTEGER NOT NULL DEFAULT 0,"
    "typed INTEGER NOT NULL DEFAULT 0,correct INTEGER NOT NULL DEFAULT 0,"
    "max_combo INTEGER NOT NULL DEFAULT 0,seconds REAL NOT NULL DEFAULT 0,"
    "gave_up INTEGER NOT NULL DEFAULT 0,any_spelling INTEGER NOT NULL DEFAULT 0,"
    "set_file TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE key_stats(session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,"
    "key TEXT NOT NULL DEFAULT '',presses INTEGER NOT NULL DEFAULT 0,"
    "misses INTEGER NOT NULL DEFAULT 0,ms INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE kana_stats(session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,"
    "kana TEXT NOT NULL DEFAULT '',typed INTEGER NOT NULL DEFAULT 0,"
    "missed INTEGER NOT NULL DEFAULT 0,ms INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX key_stats_session ON key_stats(session_id)",
    "CREATE INDEX kana_stats_session ON kana_stats(session_id)",
    "PRAGMA user_version = 1",
]
BIG = 9223372036854775807


def sessions(db, count, title="Words", typed=120, seconds=60.0):
    for i in range(count):
        cur = db.execute(
            "INSERT INTO sessions(started, set_title, typed, correct, seconds, score)"
            " VALUES (?, ?, ?, ?, ?, ?)",
            ("2026-12-%02dT09:00:00Z" % (1 + i % 28), title, typed, typed - 5, seconds, 300))
        sid = cur.lastrowid
        for key in "kasi":
            db.execute("INSERT INTO key_stats VALUES (?, ?, 10, 1, 900)", (sid, key))
        for kana in ["か", "し", "っ", "ん"]:
            db.execute("INSERT INTO kana_stats VALUES (?, ?, 8, 1, 2400)", (sid, kana))


def make(folder, statements, fill, wal_fill=None):
    path = os.path.join(folder, "History.sqlite")
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA page_size = 512")
    for s in statements:
        db.execute(s)
    db.execute("BEGIN")
    fill(db)
    db.execute("COMMIT")
    wal = b""
    if wal_fill is not None:
        db.execute("PRAGMA journal_mode = WAL")
        db.execute("PRAGMA wal_autocheckpoint = 0")
        db.execute("BEGIN")
        wal_fill(db)
        db.execute("COMMIT")
        with open(path + "-wal", "rb") as f:
            wal = f.read()
    with open(path, "rb") as f:
        main = f.read()
    db.close()
    return main, wal


def seed(name, main, wal=b"", how=0):
    data = main.replace(b"\\", b"\\\\") + b"\\x" + wal + bytes([how])
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    cases = {
        "real": (SCHEMA, lambda db: sessions(db, 6), None, 2),
        "real_with_wal": (SCHEMA, lambda db: sessions(db, 4), lambda db: sessions(db, 2, "wal"), 3),
        "out_of_range": (SCHEMA, lambda db: (
            sessions(db, 2, typed=BIG), sessions(db, 1, seconds=1e308),
            db.execute("INSERT INTO key_stats VALUES (1, 'k', ?, 0, 0)", (BIG,)),
            db.execute("INSERT INTO kana_stats VALUES (1, 'か', -5, 'x', 1e300)")), None, 0),
        "foreign_with_wal": (["CREATE TABLE notes(x)"],
                             lambda db: db.execute("INSERT INTO notes VALUES (1)"),
                             lambda db: [db.execute("INSERT INTO notes VALUES (?)", ("n" * 300,))
                                         for _ in range(5)], 3),
        "newer": (SCHEMA + ["PRAGMA user_version = 2"], lambda db: sessions(db, 2), None, 2),
        "no_set_file": ([s.replace(",set_file TEXT NOT NULL DEFAULT ''", "") for s in SCHEMA],
                        lambda db: db.execute("INSERT INTO sessions(id) VALUES (1)"), None, 2),
        "hostile_titles": (SCHEMA, lambda db: db.execute(
            "INSERT INTO sessions(set_title, player) VALUES ('=cmd|'' /C calc''!A0', ?)",
            ("a\x00b",)), None, 0),
    }
    for name, (statements, fill, wal_fill, how) in cases.items():
        folder = tempfile.mkdtemp()
        try:
            main_bytes, wal = make(folder, statements, fill, wal_fill)
        finally:
            shutil.rmtree(folder)
        seed(name, main_bytes, wal, how)
        if name == "real_with_wal":
            # Damaged: cut in half, and pages overwritten.
            seed("cut", main_bytes[: len(main_bytes) // 2], wal, 3)
            spoiled = main_bytes[:1024] + b"\xa5" * 1024 + main_bytes[2048:]
            seed("spoiled_pages", spoiled, wal, 3)
    seed("not_a_database", b"my notes, not a database\n" * 20, b"", 2)
    seed("empty", b"", b"", 2)


if __name__ == "__main__":
    main()
