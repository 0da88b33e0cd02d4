#!/bin/sh
# Writes the expected record files of the array persistence tests, by hand with
# printf, so that the layout they pin down does not come from the writer under
# test. Run from this folder.
set -e
{
  printf 'COUNTS\t20\t\n'
  printf 'COUNTS\t0\t1\t2\t3\t4\t5\t6\t7\t8\t\n'
  printf 'COUNTS\t9\t10\t11\t12\t13\t14\t15\t16\t17\t\n'
  printf 'COUNTS\t18\t19\t\n'
} > ints20.txt
{
  printf 'D\t5\t\n'
  printf 'D\t0.1\t-0\t2.5\t1e+300\t-999\t\n'
} > doubles5.txt
{
  printf 'STRINGS\t0\t\n'
} > empty.txt
{
  printf 'STRINGS\t5\t\n'
  printf 'STRINGS\talpha\n'
  printf 'STRINGS\t spaced \n'
  printf 'STRINGS\t\ttabbed\t\n'
  printf 'STRINGS\t\n'
  printf 'STRINGS\t\n'
} > strings.txt
{
  printf 'MULT\t3\t\n'
  printf 'MULT\t1\ta\n'
  printf 'MULT\t0.1\tb c\n'
  printf 'MULT\t-2.5\t\n'
} > multipliers.txt
