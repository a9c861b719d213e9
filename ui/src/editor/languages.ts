// The page's language ids: chosen from a file's extension, shown by name, or guessed
// from the text of an untitled document.

/** Untitled text must be longer than this, once trimmed, before its language is guessed. */
export const AUTO_DETECT_MIN_LENGTH = 20;

const LANGUAGE_DISPLAY_NAMES: Readonly<Record<string, string>> = {
  javascript: 'JavaScript',
  typescript: 'TypeScript',
  html: 'HTML',
  css: 'CSS',
  scss: 'SCSS',
  sass: 'Sass',
  less: 'Less',
  json: 'JSON',
  xml: 'XML',
  yaml: 'YAML',
  toml: 'TOML',
  python: 'Python',
  java: 'Java',
  c: 'C',
  cpp: 'C++',
  csharp: 'C#',
  go: 'Go',
  rust: 'Rust',
  ruby: 'Ruby',
  php: 'PHP',
  swift: 'Swift',
  kotlin: 'Kotlin',
  scala: 'Scala',
  shell: 'Shell',
  powershell: 'PowerShell',
  bat: 'Batch',
  markdown: 'Markdown',
  latex: 'LaTeX',
  ini: 'INI',
  sql: 'SQL',
  plaintext: 'Plain Text',
  r: 'R',
  lua: 'Lua',
  perl: 'Perl',
};

/** Lower-case extension, without the dot, to language id. */
export const EXTENSION_LANGUAGES: Readonly<Record<string, string>> = {
  js: 'javascript', jsx: 'javascript',
  ts: 'typescript', tsx: 'typescript',
  html: 'html', htm: 'html',
  css: 'css',
  scss: 'scss',
  sass: 'sass',
  less: 'less',
  json: 'json',
  xml: 'xml',
  yaml: 'yaml', yml: 'yaml',
  toml: 'toml',
  py: 'python',
  java: 'java',
  c: 'c', h: 'c',
  cpp: 'cpp', cc: 'cpp', cxx: 'cpp', hpp: 'cpp',
  cs: 'csharp',
  go: 'go',
  rs: 'rust',
  rb: 'ruby',
  php: 'php',
  swift: 'swift',
  kt: 'kotlin',
  scala: 'scala',
  sh: 'shell', bash: 'shell', zsh: 'shell', fish: 'shell',
  ps1: 'powershell',
  bat: 'bat', cmd: 'bat',
  md: 'markdown', markdown: 'markdown',
  tex: 'latex',
  ini: 'ini', cfg: 'ini', conf: 'ini',
  sql: 'sql',
  txt: 'plaintext', log: 'plaintext',
  r: 'r',
  lua: 'lua',
  perl: 'perl', pl: 'perl',
};

export function languageFromPath(path: string | null): string {
  if (!path) return 'plaintext';
  const dot = path.lastIndexOf('.');
  if (dot < 0) return 'plaintext';
  const extension = path.slice(dot + 1).toLowerCase();
  return Object.hasOwn(EXTENSION_LANGUAGES, extension) ? EXTENSION_LANGUAGES[extension] : 'plaintext';
}

export function languageDisplayName(language: string): string {
  return Object.hasOwn(LANGUAGE_DISPLAY_NAMES, language) ? LANGUAGE_DISPLAY_NAMES[language] : 'Plain Text';
}

function parsesAsJson(text: string): boolean {
  try {
    JSON.parse(text);
    return true;
  } catch {
    return false;
  }
}

type Rule = (text: string) => string | null;

// Tried in order; the first match wins, so an earlier rule shadows a later one
// (a PHP one-liner ending in ">" reads as XML, an import line as Python).
const CONTENT_RULES: Rule[] = [
  (t) =>
    t.includes('<!DOCTYPE') || t.includes('<html') || (/<[a-z][\s\S]*>/i.test(t) && t.includes('</'))
      ? 'html'
      : null,
  (t) =>
    /[.#]?[\w-]+\s*\{[\s\S]*\}/.test(t) &&
    t.includes(':') &&
    t.includes(';') &&
    /(?:color|background|margin|padding|display|position|font|border):/i.test(t)
      ? 'css'
      : null,
  (t) =>
    ((t.startsWith('{') && t.endsWith('}')) || (t.startsWith('[') && t.endsWith(']'))) && parsesAsJson(t)
      ? 'json'
      : null,
  (t) => (t.startsWith('<?xml') || (t.startsWith('<') && t.endsWith('>') && !t.includes('html')) ? 'xml' : null),
  (t) =>
    /^(def|class|import|from|if __name__|print\()/m.test(t) || (t.includes('import ') && t.includes(':'))
      ? 'python'
      : null,
  (t) => {
    if (!(/^(function|const|let|var|class|import|export|=>)/m.test(t) || t.includes('console.log') || t.includes('document.')))
      return null;
    return /:\s*(string|number|boolean|any|void|interface|type)\b/.test(t) ? 'typescript' : 'javascript';
  },
  (t) => (/^(public|private|protected)\s+(class|interface|enum)/m.test(t) || t.includes('System.out.println') ? 'java' : null),
  (t) => {
    if (!(t.includes('#include') || /^(int|void|char|float|double)\s+\w+\s*\(/m.test(t))) return null;
    return t.includes('std::') || t.includes('cout') || t.includes('namespace') ? 'cpp' : 'c';
  },
  (t) => (/^(using|namespace)\s+\w+/m.test(t) && t.includes('class') ? 'csharp' : null),
  (t) => (t.includes('package main') || /^func\s+\w+\s*\(/m.test(t) ? 'go' : null),
  (t) => (/^(fn|pub|use|mod|impl|trait)\s+/m.test(t) || t.includes('println!') ? 'rust' : null),
  (t) => (t.includes('<?php') ? 'php' : null),
  (t) => (/^(def|class|module|require|puts|end)\s+/m.test(t) ? 'ruby' : null),
  (t) => (t.startsWith('#!') || /^(echo|cd|ls|mkdir|rm|export)\s+/m.test(t) ? 'shell' : null),
  (t) => (/^(SELECT|INSERT|UPDATE|DELETE|CREATE|ALTER|DROP)\s+/im.test(t) ? 'sql' : null),
  (t) => (/^#{1,6}\s+/m.test(t) || t.includes('```') || /^\*\*.*\*\*$/m.test(t) ? 'markdown' : null),
  (t) => (/^[\w-]+:\s*$/m.test(t) && !t.includes('{') && !t.includes(';') ? 'yaml' : null),
];

/** A guess from the text alone, or null when nothing fits. */
export function detectLanguageFromContent(text: string): string | null {
  const trimmed = text.trim();
  for (const rule of CONTENT_RULES) {
    const language = rule(trimmed);
    if (language) return language;
  }
  return null;
}
