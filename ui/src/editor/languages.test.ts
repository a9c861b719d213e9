import { detectLanguageFromContent, languageDisplayName, languageFromPath } from './languages';

test.each([
  ['C:\\src\\main.JS', 'javascript'],
  ['/home/me/app.tsx', 'typescript'],
  ['C:\\src\\Makefile', 'plaintext'],
  ['C:\\src\\archive.tar.gz', 'plaintext'],
  ['C:\\notes\\.md', 'markdown'],
  ['C:\\notes\\draft.', 'plaintext'],
  ['C:\\x\\header.h', 'c'],
  ['C:\\x\\impl.hpp', 'cpp'],
  ['/etc/app.conf', 'ini'],
  ['script.PL', 'perl'],
  ['', 'plaintext'],
  [null, 'plaintext'],
  ['/tmp/constructor', 'plaintext'],
  ['/tmp/x.constructor', 'plaintext'],
])('the language of %j is %s', (path, language) => {
  expect(languageFromPath(path)).toBe(language);
});

test.each([
  ['cpp', 'C++'],
  ['csharp', 'C#'],
  ['bat', 'Batch'],
  ['plaintext', 'Plain Text'],
  ['klingon', 'Plain Text'],
  ['toString', 'Plain Text'],
])('%s is shown as %s', (id, name) => {
  expect(languageDisplayName(id)).toBe(name);
});

test.each([
  ['an html page', '<!DOCTYPE html><html><body>hi</body></html>', 'html'],
  ['markup with a closing tag', '<div class="x">hello there</div>', 'html'],
  ['a stylesheet', '.button {\n  color: red;\n  margin: 0;\n}', 'css'],
  ['a json object', '  {"name": "qorvex", "version": 1}  ', 'json'],
  ['a json array', '[1, 2, 3, 4, 5, 6, 7, 8, 9, 10]', 'json'],
  ['an object literal with bare keys', '{ name: "qorvex", version: 1, ok: true }', null],
  ['an xml document', '<?xml version="1.0"?><root/>', 'xml'],
  ['a php one-liner (xml comes first)', '<?php echo "hello world"; ?>', 'xml'],
  ['an import then a const (python comes first)', 'import React from "react";\nconst x = 1;', 'python'],
  ['a typed declaration', 'const greeting: string = "hello";', 'typescript'],
  ['plain javascript', 'function greet() { return 42 }', 'javascript'],
  ['java', 'public class Main {\n  int x = 1;\n}', 'java'],
  ['c', '#include <stdio.h>\nint main() { return 0; }', 'c'],
  ['c++', '#include <iostream>\nint main() { std::cout << 1; }', 'cpp'],
  ['c#', 'using System;\nnamespace Demo { class A {} }', 'csharp'],
  ['go', 'package main\n\nfunc main() {}', 'go'],
  ['rust', 'fn main() {\n    let x = 5;\n}', 'rust'],
  ['ruby', 'require "json"\nputs "hello world"', 'ruby'],
  ['a python #! script', '#!/usr/bin/env python\nimport os', 'python'],
  ['a bash #! script', '#!/bin/bash\necho "hello world"', 'shell'],
  ['lower-case sql', 'select * from users where id = 1', 'sql'],
  ['markdown heading', '# Title\n\nSome words here.', 'markdown'],
  ['yaml with an empty key', 'name: qorvex\nitems:\n  - one', 'yaml'],
  ['two key-value lines', 'name: qorvex\nversion: one', null],
  ['prose', 'Just some words written by a person.', null],
])('%s gives %s', (_what, text, language) => {
  expect(detectLanguageFromContent(text)).toBe(language);
});
