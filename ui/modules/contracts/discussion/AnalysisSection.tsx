import { useEffect, useState } from 'react';
import { primaryButton } from '../../shared/formStyles';
import { SmallButton } from '../../shared/RowActions';
import { Section } from '../page/Section';
import { AnalysisResult } from './AnalysisResult';
import {
  ANALYSIS_TYPES,
  anyRunning,
  discussionApi,
  type Analysis,
  type AnalysisType,
} from './discussionApi';
import { ErrorLine } from '../../shared/ErrorLine';

const TITLES: Record<AnalysisType, string> = {
  metadata: 'Metadata Extraction',
  summary: 'Summary',
  risk: 'Risk Analysis',
  clauses: 'Clause Extraction',
};
export const POLL_MS = 5000;

interface Props {
  orgId: string;
  contractId: string;
  canWrite: boolean;
}

/** The service's analyses of the document, fetched again every 5 seconds while any is running. */
export function AnalysisSection({ orgId, contractId, canWrite }: Props) {
  const [analyses, setAnalyses] = useState<Analysis[]>([]);
  const [generation, setGeneration] = useState(0);
  const [error, setError] = useState<string | null>(null);
  const running = anyRunning(analyses);

  useEffect(() => {
    let alive = true;
    const load = () => {
      discussionApi
        .listAnalyses(orgId, contractId)
        .then((list) => {
          if (alive) setAnalyses(list);
        })
        .catch((failure: unknown) => {
          console.error('[Contracts] Failed to load analyses:', failure);
        });
    };
    if (!running) {
      load();
      return () => {
        alive = false;
      };
    }
    const timer = window.setInterval(load, POLL_MS);
    return () => {
      alive = false;
      window.clearInterval(timer);
    };
  }, [orgId, contractId, generation, running]);

  const start = async (types: readonly string[]) => {
    setError(null);
    try {
      await discussionApi.analyze(orgId, contractId, types);
      setGeneration((n) => n + 1);
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : 'The analysis was not started');
    }
  };
  const retry = async (analysis: Analysis) => {
    try {
      await discussionApi.retry(orgId, contractId, analysis.id);
      setGeneration((n) => n + 1);
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : 'The analysis was not started');
    }
  };

  return (
    <Section
      title="AI Analysis"
      actions={
        canWrite ? (
          <button
            type="button"
            className={primaryButton}
            disabled={running}
            onClick={() => void start(ANALYSIS_TYPES)}
          >
            Analyze All
          </button>
        ) : undefined
      }
    >
      <ErrorLine error={error} />
      <div className="grid gap-2 sm:grid-cols-2">
        {ANALYSIS_TYPES.map((type) => {
          const analysis = analyses.find((one) => one.analysis_type === type);
          return (
            <div
              key={type}
              className="flex flex-col gap-1 rounded-md border p-2 text-sm"
              aria-label={TITLES[type]}
              role="group"
            >
              <div className="flex items-center justify-between">
                <h4 className="font-medium">{TITLES[type]}</h4>
                {analysis === undefined && canWrite && (
                  <SmallButton onClick={() => void start([type])}>Run</SmallButton>
                )}
              </div>
              {analysis !== undefined &&
                (analysis.status === 'PENDING' || analysis.status === 'PROCESSING') && (
                  <p className="text-muted-foreground">Analyzing...</p>
                )}
              {analysis?.status === 'FAILED' && (
                <div className="flex items-center justify-between gap-2">
                  <p className="text-destructive">
                    Failed{analysis.error !== null ? `: ${analysis.error}` : ''}
                  </p>
                  {canWrite && (
                    <SmallButton onClick={() => void retry(analysis)}>Retry</SmallButton>
                  )}
                </div>
              )}
              {analysis?.status === 'COMPLETED' && analysis.result !== null && (
                <>
                  <AnalysisResult type={type} result={analysis.result} />
                  {analysis.processing_time_ms !== null && (
                    <p className="text-xs text-muted-foreground">
                      {analysis.processing_time_ms} ms
                    </p>
                  )}
                </>
              )}
            </div>
          );
        })}
      </div>
    </Section>
  );
}
