// A strict reading of JSON text that finds what the engine's parser does not tell us: where a
// syntax error lies (not every engine names an offset), and values that a parsed document cannot
// hold exactly. It walks the text with an explicit stack, so deep nesting cannot overflow.

export interface JsonScan {
  /** Offset in UTF-16 code units of the first syntax error, when there is one. */
  syntaxErrorAt?: number;
  /** The first value a parse would silently change: a repeated key or an unrepresentable number. */
  lossyValue?: string;
}

/** 2^53 in decimal: integers above it are no longer all representable as doubles. */
const MAX_EXACT_INTEGER = '9007199254740992';

type Frame = { kind: 'array' } | { kind: 'object'; keys: Set<string> };
type Expect = 'value' | 'key' | 'afterValue';

class SyntaxStop {
  constructor(readonly offset: number) {}
}

/** Line and column (both 1-based, columns in UTF-16 code units) of an offset into `text`. */
export function lineAndColumn(text: string, offset: number): { line: number; column: number } {
  let line = 1;
  let lineStart = 0;
  for (let i = text.indexOf('\n'); i !== -1 && i < offset; i = text.indexOf('\n', i + 1)) {
    line++;
    lineStart = i + 1;
  }
  return { line, column: offset - lineStart + 1 };
}

function isDigit(code: number): boolean {
  return code >= 0x30 && code <= 0x39;
}

function isHex(code: number): boolean {
  return isDigit(code) || (code >= 0x41 && code <= 0x46) || (code >= 0x61 && code <= 0x66);
}

export function scanJson(text: string): JsonScan {
  const result: JsonScan = {};
  const stack: Frame[] = [];
  let i = 0;

  const where = (offset: number) => {
    const { line, column } = lineAndColumn(text, offset);
    return `at line ${line}, column ${column}`;
  };
  const noteLossy = (message: string) => {
    result.lossyValue ??= message;
  };
  const skipWhitespace = () => {
    for (;;) {
      const c = text.charCodeAt(i);
      if (c !== 0x20 && c !== 0x0a && c !== 0x0d && c !== 0x09) return;
      i++;
    }
  };

  // Reads past the string starting at the quotation mark at i. Only keys are copied out: a
  // document of long string values would otherwise be copied once more, a piece at a time.
  const readString = (): void => {
    i++;
    for (;;) {
      if (i >= text.length) throw new SyntaxStop(i);
      const c = text.charCodeAt(i);
      if (c === 0x22) return void i++;
      if (c < 0x20) throw new SyntaxStop(i);
      if (c === 0x5c) {
        const e = text[i + 1];
        if (e === 'u') {
          for (let k = 2; k < 6; k++) if (!isHex(text.charCodeAt(i + k))) throw new SyntaxStop(i + k);
          i += 6;
        } else if (e !== undefined && '"\\/bfnrt'.includes(e)) {
          i += 2;
        } else {
          throw new SyntaxStop(i + 1);
        }
      } else {
        i++;
      }
    }
  };

  const readDigits = () => {
    const start = i;
    while (isDigit(text.charCodeAt(i))) i++;
    if (i === start) throw new SyntaxStop(i);
  };

  const readNumber = () => {
    const start = i;
    if (text[i] === '-') i++;
    const integerStart = i;
    if (text[i] === '0') i++;
    else readDigits();
    const integerDigits = text.slice(integerStart, i);
    if (text[i] === '.') {
      i++;
      readDigits();
    }
    let hasExponent = false;
    if (text[i] === 'e' || text[i] === 'E') {
      hasExponent = true;
      i++;
      if (text[i] === '+' || text[i] === '-') i++;
      readDigits();
    }
    const literal = text.slice(start, i);
    if (!Number.isFinite(Number(literal))) {
      noteLossy(`Number ${literal} ${where(start)} is out of range`);
    } else if (
      !hasExponent &&
      (integerDigits.length > MAX_EXACT_INTEGER.length ||
        (integerDigits.length === MAX_EXACT_INTEGER.length && integerDigits > MAX_EXACT_INTEGER))
    ) {
      noteLossy(`Number ${literal} ${where(start)} is beyond 2^53 and cannot be kept exactly`);
    }
  };

  const readLiteral = (word: string) => {
    for (let k = 0; k < word.length; k++) {
      if (text[i + k] !== word[k]) throw new SyntaxStop(i + k);
    }
    i += word.length;
  };

  let expect: Expect = 'value';
  try {
    for (;;) {
      skipWhitespace();
      const c = text[i];
      if (expect === 'value') {
        if (c === '{' || c === '[') {
          stack.push(c === '{' ? { kind: 'object', keys: new Set() } : { kind: 'array' });
          i++;
          skipWhitespace();
          if (text[i] === (c === '{' ? '}' : ']')) {
            i++;
            stack.pop();
            expect = 'afterValue';
          } else {
            expect = c === '{' ? 'key' : 'value';
          }
        } else if (c === '"') {
          readString();
          expect = 'afterValue';
        } else if (c === '-' || isDigit(text.charCodeAt(i))) {
          readNumber();
          expect = 'afterValue';
        } else if (c === 't' || c === 'f' || c === 'n') {
          readLiteral(c === 't' ? 'true' : c === 'f' ? 'false' : 'null');
          expect = 'afterValue';
        } else {
          throw new SyntaxStop(i);
        }
      } else if (expect === 'key') {
        if (c !== '"') throw new SyntaxStop(i);
        const start = i;
        readString();
        const raw = text.slice(start, i);
        const key = raw.includes('\\') ? (JSON.parse(raw) as string) : raw.slice(1, -1);
        const frame = stack[stack.length - 1] as { kind: 'object'; keys: Set<string> };
        if (frame.keys.has(key)) noteLossy(`Duplicate key ${JSON.stringify(key)} ${where(start)}`);
        frame.keys.add(key);
        skipWhitespace();
        if (text[i] !== ':') throw new SyntaxStop(i);
        i++;
        expect = 'value';
      } else {
        const frame = stack[stack.length - 1];
        if (!frame) {
          if (i < text.length) throw new SyntaxStop(i);
          return result;
        }
        const close = frame.kind === 'object' ? '}' : ']';
        if (c === ',') {
          i++;
          expect = frame.kind === 'object' ? 'key' : 'value';
        } else if (c === close) {
          i++;
          stack.pop();
        } else {
          throw new SyntaxStop(i);
        }
      }
    }
  } catch (stop) {
    if (!(stop instanceof SyntaxStop)) throw stop;
    result.syntaxErrorAt = stop.offset;
    return result;
  }
}
