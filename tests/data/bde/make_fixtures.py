#!/usr/bin/python3
"""Writes the dBASE tables the engine tests read, with independent tools:
shapelib's dbfcreate/dbfadd (Debian package shapelib), python3-dbf and python3-pyshp.
Run from this folder with the system's python3: /usr/bin/python3 make_fixtures.py
"""
import datetime
import os
import subprocess

import dbf
import shapefile


def shapelib_places():
    # Character and numeric fields; CODE is filled to its whole width in every record.
    name = "shapelib_places.dbf"
    if os.path.exists(name):
        os.remove(name)
    subprocess.run(["dbfcreate", name, "-s", "NAME", "10", "-n", "AREA", "12", "3",
                    "-s", "CODE", "4"], check=True)
    for row in (["Aldford", "12.5", "ABCD"],
                ["Bexley", "0.25", "EFGH"],
                ["Crowthorne", "1234.125", "IJKL"],
                ["Dunmore", "-7", "MNOP"]):
        subprocess.run(["dbfadd", name] + row, check=True)
    # shapelib cannot delete a record: mark the second one deleted by its flag byte.
    with open(name, "r+b") as f:
        header = f.read(12)
        header_length = int.from_bytes(header[8:10], "little")
        record_length = int.from_bytes(header[10:12], "little")
        f.seek(header_length + 1 * record_length)
        f.write(b"*")


def pydbf_mixed():
    # Character, numeric, date and logical fields; one record deleted by python3-dbf.
    name = "pydbf_mixed.dbf"
    if os.path.exists(name):
        os.remove(name)
    table = dbf.Table(name, "NAME C(8); POP N(9,0); FOUNDED D; COASTAL L", dbf_type="db3")
    table.open(mode=dbf.READ_WRITE)
    for row in (("Harbour", 15230, datetime.date(1846, 5, 1), True),
                ("Millside", 880, datetime.date(1902, 11, 23), False),
                ("WHOLEWID", 123456789, datetime.date(2001, 1, 31), True),
                ("Upland", 0, None, None)):
        table.append(row)
    dbf.delete(table[1])
    table.close()


def pydbf_vfp():
    # Visual FoxPro: version byte 0x30 and the 263-byte backlink after the field terminator.
    name = "pydbf_vfp.dbf"
    if os.path.exists(name):
        os.remove(name)
    table = dbf.Table(name, "NAME C(6); POP N(5,0); WHEN D; OK L", dbf_type="vfp")
    table.open(mode=dbf.READ_WRITE)
    table.append(("Ab", 12, datetime.date(2020, 2, 29), True))
    table.append(("Cdefgh", -4, datetime.date(1999, 12, 31), False))
    table.close()


def pyshp_empty():
    # A table with two fields and no records, as pyshp writes it.
    name = "pyshp_empty"
    w = shapefile.Writer(name, shapeType=shapefile.POINT)
    w.field("NAME", "C", 16)
    w.field("AREA", "N", 10, 2)
    w.close()
    for ext in (".shp", ".shx"):
        os.remove(name + ext)


shapelib_places()
pydbf_mixed()
pydbf_vfp()
pyshp_empty()
