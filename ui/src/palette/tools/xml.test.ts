import { formatXml, validateXml } from './xml';

describe('formatXml', () => {
  test.each([
    [
      'nested elements, text and an empty element',
      '<root><item>1</item><empty/></root>',
      '<root>\n  <item>\n    1\n  </item>\n  <empty/>\n</root>',
    ],
    [
      'a declaration stays at the margin and does not indent what follows',
      '<?xml version="1.0"?>\n<a>\n      <b/>\n</a>',
      '<?xml version="1.0"?>\n<a>\n  <b/>\n</a>',
    ],
    ['white space between tags goes, text is trimmed', '  <a>  \n  x  y \n <b> </b></a>  ', '<a>\n  x  y\n  <b>\n  </b>\n</a>'],
    ['a stray closing tag cannot take the depth below zero', '</x><a/>', '</x>\n<a/>'],
    ['text outside any tag', 'hello', 'hello'],
  ])('%s', (_name, input, output) => {
    expect(formatXml(input)).toBe(output);
  });

  test.each([
    ['a comment holding ">" and white space', '<a><!-- x > y\n   z  --><b/></a>', '<a>\n  <!-- x > y\n   z  -->\n  <b/>\n</a>'],
    ['a comment holding tags', '<a><!--<b>  </b>--></a>', '<a>\n  <!--<b>  </b>-->\n</a>'],
    ['a CDATA section holding markup', '<a><![CDATA[ if (x > 1) { <b> } ]]></a>', '<a>\n  <![CDATA[ if (x > 1) { <b> } ]]>\n</a>'],
    ['a processing instruction holding ">"', '<a><?php echo $x > 1; ?></a>', '<a>\n  <?php echo $x > 1; ?>\n</a>'],
    ['a double-quoted attribute holding ">" and white space', '<a title="x >  y"><b/></a>', '<a title="x >  y">\n  <b/>\n</a>'],
    ['a single-quoted attribute holding "/>"', "<a v='1/>'>t</a>", "<a v='1/>'>\n  t\n</a>"],
    ['a self-closing tag with a quoted ">"', '<r><a v=">"/><b/></r>', '<r>\n  <a v=">"/>\n  <b/>\n</r>'],
    [
      'a doctype with an internal subset',
      '<!DOCTYPE r [ <!ENTITY e "v"> ]><r/>',
      '<!DOCTYPE r [ <!ENTITY e "v"> ]>\n<r/>',
    ],
  ])('keeps %s whole', (_name, input, output) => {
    expect(formatXml(input)).toBe(output);
  });

  test('an unterminated comment falls back to ending at its first ">"', () => {
    expect(formatXml('<a><!-- x > y</a>')).toBe('<a>\n  <!-- x >\n  y\n</a>');
  });

  test('an attribute quote that never closes falls back to the first ">"', () => {
    expect(formatXml('<a b="x>t</a>')).toBe('<a b="x>\n  t\n</a>');
  });

  test('a stray quote in one tag does not swallow the tags after it', () => {
    expect(formatXml("<a t='it's'><b/><c u='don't'/></a>")).toBe("<a t='it's'>\n  <b/>\n  <c u='don't'/>\n</a>");
  });

  test('takes an indentation width', () => {
    expect(formatXml('<a><b/></a>', 4)).toBe('<a>\n    <b/>\n</a>');
  });

  test('reports a failure with its reason', () => {
    const repeat = vi.spyOn(String.prototype, 'repeat').mockImplementation(() => {
      throw new RangeError('Invalid string length');
    });
    try {
      expect(() => formatXml('<a><b/></a>')).toThrow(new Error('Failed to format XML: Invalid string length'));
    } finally {
      repeat.mockRestore();
    }
  });
});

describe('validateXml', () => {
  test('accepts a well-formed document', () => {
    expect(validateXml('<?xml version="1.0"?><a><b x="1"/></a>')).toEqual({ valid: true });
  });

  test.each(['<a><b></a>', '<a>', '', '<a x=1/>'])('refuses %j with the parser text', (input) => {
    const verdict = validateXml(input);
    expect(verdict.valid).toBe(false);
    expect(verdict.error).toMatch(/\S/);
  });
});
