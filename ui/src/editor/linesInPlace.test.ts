import installedLineLayer from 'monaco-editor/editor/browser/view/viewLayer.js?raw';
import { renderLinesInPlace, renewLine } from './linesInPlace';

function element(html: string): Element {
  const holder = document.createElement('div');
  holder.innerHTML = html;
  return holder.firstElementChild as Element;
}

describe('renewLine', () => {
  it('keeps the line element and gives it the rendered attributes and content', () => {
    const container = document.createElement('div');
    const line = element('<div class="view-line" style="top:29px;" data-old="1"><span>old text</span></div>');
    container.appendChild(line);
    const rendered = element('<div class="view-line edited" style="top:10px;height:19px;"><span>new</span><span> text</span></div>');

    renewLine(line, rendered);

    expect(container.firstElementChild).toBe(line);
    expect(line.outerHTML).toBe('<div class="view-line edited" style="top:10px;height:19px;"><span>new</span><span> text</span></div>');
    expect(rendered.childNodes).toHaveLength(0);
  });
});

describe('renderLinesInPlace', () => {
  it("rewrites the installed editor's line layer to renew its lines in place", () => {
    const rewritten = renderLinesInPlace(installedLineLayer);
    expect(rewritten).not.toContain('lineDomNode.replaceWith(source)');
    expect(rewritten).toContain('(lineDomNode, source);');
    expect(rewritten).toContain('line.setDomNode(lineDomNode);');
  });

  it('refuses a line layer that no longer replaces its lines that way', () => {
    expect(() => renderLinesInPlace('class ViewLayerRenderer {}')).toThrow();
  });
});
