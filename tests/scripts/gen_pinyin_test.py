#!/usr/bin/env python3
"""The pinyin generator refuses sources that give it next to nothing.

Usage: gen_pinyin_test.py GEN_PINYIN_PY UNIHAN_READINGS_BZ2 PINYIN_SIMP_DICT_YAML CC_CEDICT_WORDS_TSV
"""
import bz2
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR, UNIHAN, DICTIONARY, CEDICT = sys.argv[1:5]


class GeneratorRefusesTooLittle(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.outputs = [os.path.join(self.dir.name, n) for n in ("data.cpp", "words.cpp")]

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def run_generator(self, *args):
        return subprocess.run([sys.executable, GENERATOR, *args], capture_output=True, text=True)

    def assertRefused(self, result, *said):
        self.assertNotEqual(result.returncode, 0, result.stdout + result.stderr)
        for text in said:
            self.assertIn(text, result.stderr)
        for output in self.outputs:
            self.assertFalse(os.path.exists(output), output)

    def test_a_dictionary_without_much_in_it(self):
        # The real dictionary's entries without the "..." line that starts
        # them, and an empty file: no words at all.
        with open(DICTIONARY, encoding="utf-8") as f:
            entries = [line for line in f if line.rstrip("\n") != "..."]
        for name, text in (("no-marker.dict.yaml", "".join(entries)), ("empty.dict.yaml", "")):
            with self.subTest(name):
                dictionary = self.write(name, text)
                self.assertRefused(self.run_generator(UNIHAN, dictionary, CEDICT, *self.outputs),
                                   dictionary, "gives 0 characters", "fewer than")

    def test_empty_readings(self):
        readings = os.path.join(self.dir.name, "empty.txt.bz2")
        with bz2.open(readings, "wt", encoding="utf-8"):
            pass
        self.assertRefused(self.run_generator(readings, DICTIONARY, CEDICT, *self.outputs),
                           readings, "gives 0 characters with a kMandarin reading")

    def test_cut_cc_cedict_words(self):
        # The places without the words ending in 长 or 行, and the file cut
        # after its first hundred places.
        with open(CEDICT, encoding="utf-8") as f:
            lines = f.readlines()
        places = [line for line in lines if line.startswith("place\t")]
        for name, text, said in (("places.tsv", "".join(places), "gives 0 words"),
                                 ("cut.tsv", "".join(places[:100]), "gives 100 places")):
            with self.subTest(name):
                cut = self.write(name, text)
                self.assertRefused(self.run_generator(UNIHAN, DICTIONARY, cut, *self.outputs), cut, said,
                                   "fewer than")

    def test_wrong_arguments_show_the_usage(self):
        for args in ((), (UNIHAN, DICTIONARY, CEDICT, self.outputs[0]),
                     (UNIHAN, DICTIONARY, CEDICT, *self.outputs, "more")):
            with self.subTest(len(args)):
                self.assertRefused(self.run_generator(*args), "Usage: gen_pinyin.py UNIHAN_READINGS_BZ2")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
