import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ReportView } from './ReportEditor';

describe('ReportView', () => {
  it('shows a hostile report without anything that could run', () => {
    const hostile =
      '<p onclick="steal()">Fixed <strong>pump</strong></p>' +
      '<script>window.hacked = true</script>' +
      '<img src="x" onerror="steal()">' +
      '<a href="javascript:steal()">link</a>' +
      '<iframe src="https://evil.example"></iframe>' +
      '<style>body{display:none}</style>';
    const { container } = render(<ReportView html={hostile} />);
    const html = container.innerHTML;
    expect(container.textContent).toContain('Fixed pump');
    expect(container.querySelector('strong')).not.toBeNull();
    for (const banned of ['script', 'img', 'iframe', 'style']) {
      expect(container.querySelector(banned)).toBeNull();
    }
    expect(html).not.toMatch(/onclick|onerror|javascript:/i);
    expect((window as { hacked?: boolean }).hacked).toBeUndefined();
  });
});
