import type { AnalysisType } from './discussionApi';

type Fields = Record<string, unknown>;
const text = (value: unknown): string =>
  typeof value === 'string' || typeof value === 'number' ? String(value) : '-';
const listOf = (value: unknown): Fields[] =>
  Array.isArray(value)
    ? value.filter((one): one is Fields => typeof one === 'object' && one !== null)
    : [];

const LEVEL_LOOKS: Record<string, string> = {
  low: 'text-green-700 dark:text-green-400',
  medium: 'text-yellow-700 dark:text-yellow-300',
};

/** One analysis result, read field by field (anything missing shows as "-"). */
export function AnalysisResult({ type, result }: { type: AnalysisType; result: Fields }) {
  if (type === 'metadata') {
    return (
      <dl className="grid grid-cols-2 gap-x-2 text-xs">
        <dt className="text-muted-foreground">Parties</dt>
        <dd>
          {listOf(result.parties)
            .map((party) => text(party.name))
            .join(', ') || '-'}
        </dd>
        <dt className="text-muted-foreground">Effective</dt>
        <dd>{text(result.effective_date)}</dd>
        <dt className="text-muted-foreground">Expiry</dt>
        <dd>{text(result.expiry_date)}</dd>
        <dt className="text-muted-foreground">Value</dt>
        <dd>
          {text(result.value)} {typeof result.currency === 'string' ? result.currency : ''}
        </dd>
        <dt className="text-muted-foreground">Renewal</dt>
        <dd>{text(result.renewal_type)}</dd>
      </dl>
    );
  }
  if (type === 'summary') {
    const points = Array.isArray(result.key_points) ? result.key_points.map(text) : [];
    return (
      <div className="text-xs">
        <p>{text(result.summary)}</p>
        {points.length > 0 && (
          <ul className="list-disc pl-4">
            {points.map((point, index) => (
              <li key={index}>{point}</li>
            ))}
          </ul>
        )}
      </div>
    );
  }
  if (type === 'risk') {
    const level = typeof result.level === 'string' ? result.level : '';
    return (
      <div className="text-xs">
        <p className={LEVEL_LOOKS[level] ?? 'text-red-700 dark:text-red-400'}>
          {text(result.score)}/10 · {level || '-'}
        </p>
        <ul className="list-disc pl-4">
          {listOf(result.risks).map((risk, index) => (
            <li key={index}>
              <span className="font-medium">{text(risk.title)}</span>: {text(risk.description)}
            </li>
          ))}
        </ul>
      </div>
    );
  }
  const clauses = listOf(result.clauses);
  return clauses.length === 0 ? (
    <p className="text-xs text-muted-foreground">No clauses found.</p>
  ) : (
    <ul className="text-xs">
      {clauses.map((clause, index) => (
        <li key={index}>
          <span className="font-medium">
            {text(clause.section)} {text(clause.title)}
          </span>{' '}
          {typeof clause.text === 'string' ? clause.text : ''}
        </li>
      ))}
    </ul>
  );
}
